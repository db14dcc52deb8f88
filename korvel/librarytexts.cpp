#include "korvel/librarytexts.h"

#include "korvel/language.h"
#include "zav/system/ioerror.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <iterator>
#include <variant>

namespace {

constexpr const char* CONTEXT = "Library";

struct LibraryText {
    zav::Say id;
    const char* source;
};

// Each message's English as the catalogue knows it. The command lines' English is the library's
// own (zav/system/messagetexts.h); a test checks that these are the same texts.
constexpr LibraryText TEXTS[] = {
    {zav::Say::WaveLength, QT_TRANSLATE_NOOP("Library", "Wave length: %1 bytes")},
    {zav::Say::WaveRate, QT_TRANSLATE_NOOP("Library", "Wave rate: %1 Hz")},
    {zav::Say::WaveTime, QT_TRANSLATE_NOOP("Library", "Wave time: %1")},
    {zav::Say::TotalSize, QT_TRANSLATE_NOOP("Library", "Total size: %1 ZAV-disks")},
    {zav::Say::IncorrectWave, QT_TRANSLATE_NOOP("Library", "Incorrect wave file!")},
    {zav::Say::ErrorReadingFile, QT_TRANSLATE_NOOP("Library", "Error reading file!")},
    {zav::Say::MissingBytes,
     QT_TRANSLATE_NOOP("Library", "%1: its header announces %2 sample bytes, %3 more than the file "
                                  "holds; the disks hold the %4 there are")},
    {zav::Say::WaveHoldsNoSamples,
     QT_TRANSLATE_NOOP("Library", "%1: the wave holds no samples: no disk written")},
    {zav::Say::TrackNameOnDisk, QT_TRANSLATE_NOOP("Library", "Track name on the disk: %1")},
    {zav::Say::TimeOnDisk, QT_TRANSLATE_NOOP("Library", "Time on the disk: %1")},
    {zav::Say::ConvertedFrom,
     QT_TRANSLATE_NOOP("Library", "Converted from %1 Hz %2 %3 to %4 Hz 8-bit mono")},
    {zav::Say::LevelUnchanged,
     QT_TRANSLATE_NOOP("Library", "%1: the level is not changed: the import cannot read this "
                                  "wave's format, so its samples are taken as they stand")},
    {zav::Say::LoudnessBrought,
     QT_TRANSLATE_NOOP("Library", "Loudness %1 LUFS, brought to %2 LUFS with %3 dB")},
    {zav::Say::LoudnessUnmeasured,
     QT_TRANSLATE_NOOP("Library",
                       "the loudness cannot be measured (silence): the level is not changed")},
    {zav::Say::LoudnessHeld,
     QT_TRANSLATE_NOOP("Library", "reaching the loudness needs %1 dB; held at %2 dB")},
    {zav::Say::NormalisingHeld,
     QT_TRANSLATE_NOOP("Library", "normalising needs %1 dB; held at %2 dB")},
    {zav::Say::Clipped, QT_TRANSLATE_N_NOOP("Library", "%n samples (%2 %) clipped at %3 dB")},
    {zav::Say::Limited, QT_TRANSLATE_N_NOOP("Library", "the limiter lowered %n samples (%2 %)")},
    {zav::Say::ConversionCancelled, QT_TRANSLATE_NOOP("Library", "the conversion was cancelled")},
    {zav::Say::LeftOutSilence,
     QT_TRANSLATE_NOOP("Library", "Left out %1 of silence at the start, %2 at the end")},
    {zav::Say::FittedInto, QT_TRANSLATE_N_NOOP("Library", "Fitted into %n disks at %2 Hz")},
    {zav::Say::RangeNotWithin,
     QT_TRANSLATE_NOOP("Library", "the range %1 to %2 is not within %3, which lasts %4")},
    {zav::Say::RangeEmpty,
     QT_TRANSLATE_NOOP("Library", "the range %1 to %2 of %3, which lasts %4, is empty")},
    {zav::Say::DoesNotFit,
     QT_TRANSLATE_N_NOOP("Library", "%1 does not fit into %n disks: at %3 Hz it needs %4")},
    {zav::Say::AllSilence,
     QT_TRANSLATE_NOOP("Library", "%1 is silence below %2 dBFS: nothing is left to convert")},
    {zav::Say::UnreadableReason, QT_TRANSLATE_NOOP("Library", "%1: %2")},
    {zav::Say::SampleRateZero, QT_TRANSLATE_NOOP("Library", "%1: the sample rate is 0")},
    {zav::Say::NoMpegFrameDecodes,
     QT_TRANSLATE_NOOP("Library", "%1: not a recording that can be read: it starts as MPEG audio "
                                  "does, but no frame of it decodes")},
    {zav::Say::RateChangesMidway,
     QT_TRANSLATE_NOOP("Library", "%1: the stream changes its rate or channels midway")},
    {zav::Say::CannotResample, QT_TRANSLATE_NOOP("Library", "%1: cannot resample: %2")},
    {zav::Say::DamagedUnreadableAfter,
     QT_TRANSLATE_NOOP("Library", "%1: the recording is damaged: unreadable data after %2")},
    {zav::Say::DamagedUnreadableOf,
     QT_TRANSLATE_NOOP("Library", "%1: the recording is damaged: unreadable data after %2 of %3")},
    {zav::Say::DamagedUnreadableImpossible,
     QT_TRANSLATE_NOOP("Library", "%1: the recording is damaged: unreadable data after %2, short "
                                  "of a length no file of its size can hold")},
    {zav::Say::DamagedEndsOf,
     QT_TRANSLATE_NOOP("Library", "%1: the recording is damaged: it ends after %2 of %3")},
    {zav::Say::DamagedEndsImpossible,
     QT_TRANSLATE_NOOP("Library", "%1: the recording is damaged: it ends after %2, short of a "
                                  "length no file of its size can hold")},
    {zav::Say::DamagedInHeader,
     QT_TRANSLATE_NOOP("Library",
                       "%1: the recording is damaged: it ends inside the header of its samples")},
    {zav::Say::TooLargeForWave,
     QT_TRANSLATE_NOOP("Library",
                       "the converted recording would reach 2 GiB, more than a wave holds")},
    {zav::Say::TrdDiskFull, QT_TRANSLATE_NOOP("Library", "the TR-DOS disk is full")},
    {zav::Say::SclTooManyFiles,
     QT_TRANSLATE_NOOP("Library", "an SCL image holds 255 files at most")},
    {zav::Say::CannotOpen, QT_TRANSLATE_NOOP("Library", "Cannot open %1: %2")},
    {zav::Say::CannotRead, QT_TRANSLATE_NOOP("Library", "Cannot read %1: %2")},
    {zav::Say::CannotReadFolder, QT_TRANSLATE_NOOP("Library", "Cannot read the folder %1: %2")},
    {zav::Say::CannotWrite, QT_TRANSLATE_NOOP("Library", "Cannot write %1: %2")},
    {zav::Say::CannotCreate, QT_TRANSLATE_NOOP("Library", "Cannot create %1: %2")},
    {zav::Say::CannotCreateFolder, QT_TRANSLATE_NOOP("Library", "Cannot create folder %1: %2")},
    {zav::Say::CannotCreateTemporaryFolder,
     QT_TRANSLATE_NOOP("Library", "Cannot create a temporary folder in %1: %2")},
    {zav::Say::CannotCreateTemporaryFile,
     QT_TRANSLATE_NOOP("Library", "Cannot create a temporary file in %1: %2")},
    {zav::Say::CannotCreateBeside,
     QT_TRANSLATE_NOOP("Library", "Cannot create a new file beside %1: %2")},
    {zav::Say::CannotSplit, QT_TRANSLATE_NOOP("Library", "Cannot split %1: %2")},
    {zav::Say::CannotSeekIn, QT_TRANSLATE_NOOP("Library", "Cannot seek in %1: %2")},
    {zav::Say::CannotClose, QT_TRANSLATE_NOOP("Library", "Cannot close %1: %2")},
    {zav::Say::TransferTooShort,
     QT_TRANSLATE_NOOP("Library",
                       "Cannot split %1: too short (%2 bytes; a transfer file holds %3)")},
    {zav::Say::FileEndedEarly, QT_TRANSLATE_NOOP("Library", "the file ended early")},
    {zav::Say::FileInTheWay, QT_TRANSLATE_NOOP("Library", "a file of that name is in the way")},
    {zav::Say::FolderInTheWay, QT_TRANSLATE_NOOP("Library", "a folder of that name is in the way")},
    {zav::Say::FileAlreadyThere,
     QT_TRANSLATE_NOOP("Library", "a file of that name is already there")},
    {zav::Say::EveryNameTaken, QT_TRANSLATE_NOOP("Library", "every name tried was taken")},
    {zav::Say::NotARegularFile,
     QT_TRANSLATE_NOOP("Library", "it is not a regular file, and only a file is replaced")},
    {zav::Say::OneOfTheSources,
     QT_TRANSLATE_NOOP("Library", "it is one of the sources the disks are read from")},
    {zav::Say::UnknownError, QT_TRANSLATE_NOOP("Library", "unknown error")},
};

QString channels(int count) {
    constexpr int STEREO = 2;
    if (count == 1) {
        return QCoreApplication::translate("Library", "mono");
    }
    if (count == STEREO) {
        return QCoreApplication::translate("Library", "stereo");
    }
    return QCoreApplication::translate("Library", "%n-channel", nullptr, count)
        .replace("%n", numberlocale().toString(count));
}

QString argument(const zav::Argument& value) {
    const QLocale locale = numberlocale();
    struct Writer {
        const QLocale& locale;
        QString operator()(const zav::Count& count) const {
            return locale.toString(static_cast<qlonglong>(count.value));
        }
        QString operator()(const zav::Number& number) const {
            return locale.toString(static_cast<qlonglong>(number.value));
        }
        QString operator()(const zav::Decimal& number) const {
            const QString text = locale.toString(number.value, 'f', number.places);
            return number.signed_ && !text.startsWith(locale.negativeSign()) ? "+" + text : text;
        }
        QString operator()(const zav::Text& text) const {
            return QString::fromStdString(text.value);
        }
        QString operator()(const zav::File& file) const {
            return QString::fromStdString(zav::displaypath(file.value));
        }
        QString operator()(const zav::Channels& count) const { return channels(count.value); }
        QString operator()(const zav::Phrase& phrase) const {
            return said(zav::Message{phrase.value, {}});
        }
    };
    return std::visit(Writer{locale}, value);
}

} // namespace

QString saidof(const std::exception& error) {
    if (const auto* message = dynamic_cast<const zav::MessageError*>(&error)) {
        return said(message->message());
    }
    return QString::fromStdString(error.what());
}

const char* librarysource(zav::Say id) {
    const auto* found = std::find_if(std::begin(TEXTS), std::end(TEXTS),
                                     [id](const LibraryText& text) { return text.id == id; });
    return found != std::end(TEXTS) ? found->source : nullptr;
}

QString said(const zav::Message& message) {
    const char* source = librarysource(message.id);
    if (spokenlanguage() == Language::English || source == nullptr) {
        return QString::fromStdString(zav::english(message));
    }
    int count = -1;
    for (const zav::Argument& each : message.arguments) {
        if (const auto* found = std::get_if<zav::Count>(&each)) {
            count = static_cast<int>(std::min<long long>(found->value, INT_MAX));
            break;
        }
    }
    const QString translation = QCoreApplication::translate(CONTEXT, source, nullptr, count);
    // Each %k put as its argument in one pass, so that an argument holding "%2" stays so.
    QString text;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        const QChar next = i + 1 < translation.size() ? translation[i + 1] : QChar();
        if (translation[i] == '%' && next == 'n' && count >= 0) {
            text += numberlocale().toString(count);
            ++i;
        } else if (translation[i] == '%' && next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next.digitValue() - 1);
            if (index < message.arguments.size()) {
                text += argument(message.arguments[index]);
            }
            ++i;
        } else {
            text += translation[i];
        }
    }
    return text;
}
