/*
 * Turns a library message, an id with typed arguments, into a line of text for the window. said()
 * finds the id's source text in TEXTS, has Qt translate it with the count that picks the plural
 * form, and puts the arguments in place through argument(), which calls said() again for messages
 * held inside a message. In English, or for an id that TEXTS lacks, the library's own english()
 * writes the line instead. saidof() brings exceptions onto the same path.
 */
#include "korvel/librarytexts.h"

#include "korvel/language.h"
#include "zav/system/ioerror.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <iterator>
#include <variant>

namespace {

// Qt finds a translation by context and source text together, so this must equal the "Library"
// written out in each entry of TEXTS and in channels(). The macros there repeat the literal
// because Qt's lupdate reads it from the source code; if the two drift apart, the lookup fails and
// the text stays English.
constexpr const char* CONTEXT = "Library";

// Ties an id to its source text, which serves twice: as the key into the catalogue and as the text
// shown when the catalogue has no entry. Changing a single character of it therefore loses the
// translation until the catalogue follows. The digit in a placeholder is the argument's position
// in the message, and %n takes up a position too: in "%n samples (%2 %) clipped at %3 dB" the
// count is the first argument, so the next one is %2.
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
    {zav::Say::TooShortForRecording,
     QT_TRANSLATE_NOOP("Library", "%1: the file is too short to be a recording")},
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
    {zav::Say::Limited,
     QT_TRANSLATE_N_NOOP("Library", "the limiter lowered %n samples (%2 %), at most %3 dB")},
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
    {zav::Say::CannotRemove, QT_TRANSLATE_NOOP("Library", "Cannot remove %1: %2")},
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
    {zav::Say::HobetaChecksum,
     QT_TRANSLATE_NOOP("Library", "%1: its Hobeta header's checksum is %2, not %3; read anyway")},
    {zav::Say::HobetaShort,
     QT_TRANSLATE_NOOP("Library",
                       "%1: holds %2 bytes after its header, which says %3 sectors (%4 bytes)")},
    {zav::Say::TwoFilesOfAType, QT_TRANSLATE_NOOP("Library", "%1: two files %2: %3 and %4")},
    {zav::Say::FileOfHalfMissing, QT_TRANSLATE_NOOP("Library", "%1: %2 is missing")},
    {zav::Say::NoDiskHeader, QT_TRANSLATE_NOOP("Library", "%1: no ZAV disk header (\"%2\")")},
    {zav::Say::StartNamesNoHalf,
     QT_TRANSLATE_NOOP("Library",
                       "%1: its start value %2 names no half (%3 the first, %4 the second)")},
    {zav::Say::HalfSectors,
     QT_TRANSLATE_NOOP("Library", "%1: %2 to %3 hold %4 sectors, not the %5 of a half")},
    {zav::Say::ReadPastTheFiles,
     QT_TRANSLATE_NOOP("Library", "read past the end of the disk's files")},
    {zav::Say::FileEndsEarly,
     QT_TRANSLATE_NOOP("Library", "%1: the file ends early; was it changed?")},
    {zav::Say::OutsideTracks,
     QT_TRANSLATE_NOOP("Library",
                       "%1: %2 lies outside tracks 1 to %3, where a TR-DOS disk keeps its files")},
    {zav::Say::Overlaps, QT_TRANSLATE_NOOP("Library", "%1: %2 overlaps %3 in the catalogue")},
    {zav::Say::PastImageEnd,
     QT_TRANSLATE_NOOP("Library",
                       "%1 lies past the image's end (track %2, sector %3, %4 sectors)")},
    {zav::Say::EndsInCatalogue, QT_TRANSLATE_NOOP("Library", "%1: ends inside its catalogue")},
    {zav::Say::EndsInFiles, QT_TRANSLATE_NOOP("Library", "%1: ends inside its files")},
    {zav::Say::SclNoChecksum,
     QT_TRANSLATE_NOOP("Library", "%1: the SCL image has no checksum; read anyway")},
    {zav::Say::SclChecksum,
     QT_TRANSLATE_NOOP("Library", "%1: the SCL checksum does not hold; read anyway")},
    {zav::Say::EndsInDiskHeader, QT_TRANSLATE_NOOP("Library", "%1: ends inside its disk header")},
    {zav::Say::HalfDiffers,
     QT_TRANSLATE_NOOP("Library", "disk %1, half %2: %3 and %4 hold different bytes")},
    {zav::Say::HalvesHeadersDiffer,
     QT_TRANSLATE_NOOP("Library", "disk %1: its halves carry different disk headers: %2 and %3")},
    {zav::Say::RatesDiffer,
     QT_TRANSLATE_NOOP("Library", "%1 (disk %2) and %3 (disk %4) come from different recordings: "
                                  "their rates differ (%5 and %6 Hz)")},
    {zav::Say::PlansDiffer,
     QT_TRANSLATE_NOOP(
         "Library",
         "%1 (disk %2) and %3 (disk %4) come from different recordings: their track plans differ")},
    {zav::Say::NamesDiffer,
     QT_TRANSLATE_NOOP("Library",
                       "disk %1 is \"%2\" but disk %3 is \"%4\": are they of one recording?")},
    {zav::Say::NoDiskInSources, QT_TRANSLATE_NOOP("Library", "no ZAV disk in the sources")},
    {zav::Say::NoneOfDisks, QT_TRANSLATE_NOOP("Library", "none of disks %1 to %2 in the sources")},
    {zav::Say::PlanCoversOnly,
     QT_TRANSLATE_NOOP("Library", "the track plan covers %1 disks only: disk %2, the highest "
                                  "found, ends the set; its length is not known")},
    {zav::Say::PastThePlan,
     QT_TRANSLATE_NOOP("Library", "%1: disk %2 lies past the %3 disks of its track plan")},
    {zav::Say::SetHasNoDisk, QT_TRANSLATE_NOOP("Library", "the set has %1 disks: no disk %2")},
    {zav::Say::PlanTooManyTracks,
     QT_TRANSLATE_NOOP("Library",
                       "%1: its track plan gives disk %2 %3 tracks, more than a disk holds")},
    {zav::Say::DiskMissing, QT_TRANSLATE_NOOP("Library", "disk %1 of %2 missing")},
    {zav::Say::HalfMissing, QT_TRANSLATE_NOOP("Library", "disk %1 of %2: half %3 missing")},
    {zav::Say::DiskMissingSilence,
     QT_TRANSLATE_NOOP("Library", "disk %1 of %2 missing: silence in its place")},
    {zav::Say::HalfMissingSilence,
     QT_TRANSLATE_NOOP("Library", "disk %1 of %2: half %3 missing: silence in its place")},
    {zav::Say::NoZavInTrd, QT_TRANSLATE_NOOP("Library", "%1: no ZAV disk in this TR-DOS image")},
    {zav::Say::NoZavInScl, QT_TRANSLATE_NOOP("Library", "%1: no ZAV disk in this SCL image")},
    {zav::Say::NoHobetaFiles, QT_TRANSLATE_NOOP("Library", "%1: no Hobeta files of a ZAV disk")},
    {zav::Say::NoZavHere,
     QT_TRANSLATE_NOOP(
         "Library",
         "%1: no ZAV disk here (no half folders of Hobeta files, no TRD or SCL images)")},
    {zav::Say::FilesGone,
     QT_TRANSLATE_NOOP("Library", "%1: its ZAV_DISK files are gone; were they moved?")},
    {zav::Say::NotASource,
     QT_TRANSLATE_NOOP("Library", "%1: not a ZAV disk source (a folder of Hobeta files, a TRD or "
                                  "SCL image or a transfer file)")},
    {zav::Say::NotFileOrFolder, QT_TRANSLATE_NOOP("Library", "%1 is not a file or a folder")},
    {zav::Say::ListedDisk,
     QT_TRANSLATE_NOOP("Library", "disk %1  \"%2\"  %3  %4 Hz  %5 tracks  %6")},
    {zav::Say::ListedHalfDisk,
     QT_TRANSLATE_NOOP("Library", "disk %1  \"%2\"  %3  %4 Hz  %5 tracks  %6  (one half missing)")},
    {zav::Say::ListedMissingDisk, QT_TRANSLATE_NOOP("Library", "disk %1  missing")},
    {zav::Say::PassedOver, QT_TRANSLATE_NOOP("Library", "passed over: %1")},
    {zav::Say::SetLength, QT_TRANSLATE_N_NOOP("Library", "%n disks, %2 at %3 Hz")},
    {zav::Say::SetLengthNoRate, QT_TRANSLATE_N_NOOP("Library", "%n disks, at %2 Hz")},
    {zav::Say::SetWhole, QT_TRANSLATE_NOOP("Library", "The set is whole: %1")},
    {zav::Say::SetNotWhole, QT_TRANSLATE_NOOP("Library", "The set is not whole: %1")},
    {zav::Say::WroteWave, QT_TRANSLATE_NOOP("Library", "Wrote %1: %2")},
    {zav::Say::CueFileMissing, QT_TRANSLATE_NOOP("Library", "%1, line %2: %3 is not there")},
    {zav::Say::CueTrackBeforeFile,
     QT_TRANSLATE_NOOP("Library", "%1, line %2: a track before any FILE line")},
    {zav::Say::CueBadTime,
     QT_TRANSLATE_NOOP("Library", "%1, line %2: \"%3\" is no time of the form mm:ss:ff")},
    {zav::Say::CueNoStart, QT_TRANSLATE_NOOP("Library", "%1, line %2: track %3 has no INDEX 01")},
    {zav::Say::CueNoTrack, QT_TRANSLATE_NOOP("Library", "%1: the cue sheet has no track")},
    {zav::Say::CueTrackOf, QT_TRANSLATE_NOOP("Library", "%1 (track %2: %3)")},
    {zav::Say::PlaylistEmpty, QT_TRANSLATE_NOOP("Library", "%1: the playlist names no recording")},
    {zav::Say::FolderEmpty, QT_TRANSLATE_NOOP("Library", "%1: the folder holds no recording")},
    {zav::Say::AlbumRecording, QT_TRANSLATE_NOOP("Library", "Recording %1 of %2: %3")},
    {zav::Say::AlbumTrackName, QT_TRANSLATE_NOOP("Library", "Track name: %1")},
    {zav::Say::AlbumTotals,
     QT_TRANSLATE_N_NOOP("Library", "Album of %n recordings: %2 disks, %3 floppies, %4")},
    {zav::Say::AlbumFitted, QT_TRANSLATE_N_NOOP("Library", "Album fitted into %n disks at %2 Hz")},
    {zav::Say::AlbumDoesNotFit,
     QT_TRANSLATE_N_NOOP("Library", "The album does not fit into %n disks: at %2 Hz it needs %3")},
    {zav::Say::AlbumLoudness,
     QT_TRANSLATE_NOOP("Library", "Album loudness %1 LUFS, brought to %2 LUFS with %3 dB")},
    {zav::Say::AlbumLoudnessUnmeasured,
     QT_TRANSLATE_NOOP(
         "Library",
         "The album is too quiet or too short to measure its loudness: its level is not changed")},
    {zav::Say::AlbumTrackLoudness,
     QT_TRANSLATE_NOOP("Library", "Loudness %1 LUFS, %2 LUFS with the album's gain")},
    {zav::Say::AlbumNotWritten,
     QT_TRANSLATE_N_NOOP("Library", "%n of %2 recordings not written: %3")},
    {zav::Say::BorderLevel, QT_TRANSLATE_NOOP("Library", "Last 50 ms of disk %1: %2 dBFS")},
    {zav::Say::BorderSilent, QT_TRANSLATE_NOOP("Library", "Last 50 ms of disk %1: silence")},
};

// Words a channel count for argument(). These texts are translated in the same context as TEXTS
// but have no id of their own, so librarysource() does not find them.
QString channels(int count) {
    constexpr int STEREO = 2;
    if (count == 1) {
        return QCoreApplication::translate("Library", "mono");
    }
    if (count == STEREO) {
        return QCoreApplication::translate("Library", "stereo");
    }
    // Takes the counts other than 1 and 2. The count goes to translate() as its number, so that a
    // language with several plural forms can choose among them: 6 asks for the form that goes with
    // 6.
    return QCoreApplication::translate("Library", "%n-channel", nullptr, count)
        .replace("%n", numberlocale().toString(count));
}

// Writes one argument as it stands inside a translated line. Only said() calls it, and only after
// its return for English, so the numbers here take the form of the language being spoken and the
// English lines never depend on it.
QString argument(const zav::Argument& value) {
    const QLocale locale = numberlocale();
    // One overload for each kind of value a zav::Argument can hold. std::visit needs a match for
    // every kind and the same return type from all of them, so a new kind in the library needs its
    // overload here. The locale is held by reference to the local above, which is enough because
    // the Writer lives only as long as the visit.
    struct Writer {
        const QLocale& locale;
        // Written just as a Number is. The difference between the two lies in said(), where the
        // first Count among the arguments also chooses the plural form and a Number never does.
        QString operator()(const zav::Count& count) const {
            return locale.toString(static_cast<qlonglong>(count.value));
        }
        QString operator()(const zav::Number& number) const {
            return locale.toString(static_cast<qlonglong>(number.value));
        }
        QString operator()(const zav::Decimal& number) const {
            // The 'f' format keeps a fixed number of decimals and never turns to an exponent: 18.1
            // with one place is "18,1" in Russian, and 18 with one place is "18,0".
            const QString text = locale.toString(number.value, 'f', number.places);
            // A signed value shows its plus, as a gain in dB does: 18.1 becomes "+18,1", and zero
            // gets a plus as well. The minus is already in the text, and it is compared with the
            // locale's own sign because not every locale writes it as a plain hyphen.
            return number.signed_ && !text.startsWith(locale.negativeSign()) ? "+" + text : text;
        }
        QString operator()(const zav::Text& text) const {
            return QString::fromStdString(text.value);
        }
        // Goes through displaypath() rather than the path's own string, the same way the floppy
        // window turns its target folder into text.
        QString operator()(const zav::File& file) const {
            return QString::fromStdString(zav::displaypath(file.value));
        }
        QString operator()(const zav::Channels& count) const { return channels(count.value); }
        // A Phrase is the id of another message that takes no arguments, such as a reason that
        // follows a colon. It is translated on its own through said(), so that the line does not
        // end in English; with no arguments to visit, the recursion stops there.
        QString operator()(const zav::Phrase& phrase) const {
            return said(zav::Message{phrase.value, {}});
        }
        // Each message is translated whole, with its own arguments and its own plural form, before
        // the join. Two of them come out as "first; second", a single one has no separator, and an
        // empty list gives an empty text.
        QString operator()(const zav::Messages& messages) const {
            QStringList each;
            for (const zav::Message& message : messages.value) {
                each << said(message);
            }
            return each.join(QStringLiteral("; "));
        }
    };
    return std::visit(Writer{locale}, value);
}

} // namespace

// Lets a catch of std::exception show the library's failures translated without knowing their
// types. The cast is made on a pointer, so another kind of exception gives null here instead of a
// second throw.
QString saidof(const std::exception& error) {
    if (const auto* message = dynamic_cast<const zav::MessageError*>(&error)) {
        return said(message->message());
    }
    // Failures from outside the library carry no id to look up, so their what() is shown
    // untranslated, read as UTF-8.
    return QString::fromStdString(error.what());
}

// Returns a pointer to a string literal, which stays valid for the whole run and is not the
// caller's to free. An id without an entry gives null, and callers must check for that, as said()
// does.
const char* librarysource(zav::Say id) {
    // A plain search from the top, which does not need the table to be in the order of the ids.
    // The first entry with the id wins, so a second entry for the same id would never be reached.
    const auto* found = std::find_if(std::begin(TEXTS), std::end(TEXTS),
                                     [id](const LibraryText& text) { return text.id == id; });
    return found != std::end(TEXTS) ? found->source : nullptr;
}

// Works on the translated text and not on the English line, so a translation may put the
// placeholders in another order or repeat one, and each still gets its own argument.
QString said(const zav::Message& message) {
    const char* source = librarysource(message.id);
    // An id missing from TEXTS falls back to the library's English even in a Russian window, so a
    // new message shows up untranslated rather than as an empty line.
    if (spokenlanguage() == Language::English || source == nullptr) {
        return QString::fromStdString(zav::english(message));
    }
    // -1 tells translate() that there is no number, and so no plural form to choose. A count of 0
    // is a real one and must stay apart from it.
    int count = -1;
    for (const zav::Argument& each : message.arguments) {
        if (const auto* found = std::get_if<zav::Count>(&each)) {
            // translate() takes an int while a Count may be larger: 3,000,000,000 goes in as
            // 2,147,483,647, where a bare cast could turn it negative and make it look like no
            // count at all.
            count = static_cast<int>(std::min<long long>(found->value, INT_MAX));
            // The first Count decides, wherever it stands among the arguments. In "%1 does not fit
            // into %n disks: at %3 Hz it needs %4" that is the second argument, so an entry with
            // %n relies on no other Count coming before the one it means.
            break;
        }
    }
    // Where the catalogue has no entry, translate() returns the source text itself. The loop below
    // fills that in just the same, giving an English sentence with the numbers of the spoken
    // language.
    const QString translation = QCoreApplication::translate(CONTEXT, source, nullptr, count);
    // Each %k put as its argument in one pass, so that an argument holding "%2" stays so.
    QString text;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        // On the last character there is nothing to look ahead to, and the null QChar matches none
        // of the tests below, so a "%" at the very end is copied as it is.
        const QChar next = i + 1 < translation.size() ? translation[i + 1] : QChar();
        if (translation[i] == '%' && next == 'n' && count >= 0) {
            text += numberlocale().toString(count);
            ++i;
        } else if (translation[i] == '%' && next >= '1' && next <= '9') {
            // Placeholders count from 1 and the arguments from 0, so %3 takes arguments[2]. Only
            // one digit is read: "%10" would be the first argument followed by a "0", which limits
            // a message to nine numbered arguments.
            const auto index = static_cast<std::size_t>(next.digitValue() - 1);
            // A placeholder beyond the arguments given is left out of the line: with two
            // arguments, %4 puts in nothing, and the digit is skipped all the same.
            if (index < message.arguments.size()) {
                text += argument(message.arguments[index]);
            }
            // Steps over the digit, and the loop's own step then passes the "%" already dealt
            // with. Without it the digit would appear after the argument.
            ++i;
        } else {
            // A "%" that starts no placeholder lands here and stays a percent sign. In "(%2 %)"
            // the second one is followed by ")", so an argument of 0.5 gives "(0,5 %)" in Russian.
            text += translation[i];
        }
    }
    return text;
}
