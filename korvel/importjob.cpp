/*
 * Runs one order on a std::thread and closes it with a finished() signal. start() enters run(),
 * which hands the library a progress callback and the address of cancelled_, keeps the outcome in
 * result_ and sorts refusals and exceptions into Result values.
 */
#include "korvel/importjob.h"

#include "korvel/librarytexts.h"

ImportJob::ImportJob(Order order, QObject* parent) : QObject(parent), order_(std::move(order)) {}

ImportJob::~ImportJob() {
    cancel();
}

void ImportJob::start() {
    thread_ = std::thread([this] { run(); });
}

void ImportJob::cancel() {
    // Set before the join, which would otherwise wait for the whole job. joinable() lets a job
    // that was never started, or is already joined, pass; the destructor relies on that.
    cancelled_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

// On the job's own thread: the signals reach the window through its event loop.
void ImportJob::run() {
    const zav::audioimport::Watch watch{[this](int percent) { emit progress(percent); },
                                        &cancelled_};
    try {
        result_ = order_.planned ? zav::finishroad(prep_, order_.request, *order_.planned, watch)
                                 : zav::takeroad(prep_, order_.request, watch);
        if (result_.refused) {
            emit finished(Result::Refused, said(*result_.refused));
        } else {
            emit finished(Result::Done, {});
        }
    } catch (const zav::audioimport::Cancelled&) {
        emit finished(Result::Cancelled, {});
    } catch (const zav::audioimport::DamagedError& error) {
        emit finished(Result::Damaged, said(error.message()));
    } catch (const zav::audioimport::UnreadableError& error) {
        emit finished(Result::Unreadable, said(error.message()));
    } catch (const std::exception& error) {
        emit finished(Result::Failed, saidof(error));
    }
}
