#include "zav/recordingload.h"

#include "zav/riff.h"

namespace zav {

namespace {

int importrate(const RateChoice& rates, const audioimport::Source& source) {
    if (rates.forced) {
        return *rates.forced;
    }
    if (rates.eightbitkeepsrate && source.unsigned8 && audioimport::fitsheader(source.rate)) {
        return source.rate;
    }
    return audioimport::importrate(rates.wanted, source);
}

} // namespace

std::string RecordingPlan::conversionline() const {
    return audioimport::conversiontext(source, rate);
}

RecordingPlan planrecording(DiskPrep& prep, const std::filesystem::path& recording,
                            const RateChoice& rates) {
    RecordingPlan plan;
    plan.scanned = prep.loadwave(recording);
    const bool accepted = plan.scanned.outcome == DiskPrep::Outcome::Accepted;
    // A wave that opens as 8-bit mono stays as it is without asking libsndfile, which would
    // say so too (or refuse it, with the same outcome): loading the library takes longer than
    // the rest of a conversion.
    if (accepted && !rates.forced &&
        riff::opensaseightbitmono(prep.hdrbuf().data(), prep.hdrbuf().size())) {
        plan.route = RecordingPlan::Route::AsItStands;
        return plan;
    }
    std::optional<audioimport::Source> source;
    try {
        source = audioimport::probe(recording);
    } catch (const audioimport::UnreadableError& error) {
        plan.reason = error.what();
    }
    // A wave the scan accepts stays as it is unless asked for another rate: also one whose
    // format chunk libsndfile refuses, for the scan does not look at it.
    const int ownrate = source ? source->rate : (accepted ? plan.scanned.scan.rate : 0);
    const bool keeprate = !rates.forced || *rates.forced == ownrate;
    if (accepted && keeprate && (!source || source->unsigned8)) {
        plan.route = RecordingPlan::Route::AsItStands;
        return plan;
    }
    if (accepted) {
        prep.unload(); // a scan that is not the one to use
    }
    if (!source) {
        plan.route = RecordingPlan::Route::Refused;
        return plan;
    }
    plan.route = RecordingPlan::Route::Import;
    plan.source = *source;
    plan.rate = importrate(rates, *source);
    return plan;
}

void importrecording(const std::filesystem::path& recording, const RecordingPlan& plan,
                     audioimport::Settings settings, const std::filesystem::path& wave) {
    settings.rate = plan.rate;
    audioimport::importaudio(recording, plan.source, settings, wave);
}

} // namespace zav
