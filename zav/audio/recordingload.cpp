#include "zav/audio/recordingload.h"

#include "zav/format/asciicase.h"
#include "zav/format/riff.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <system_error>

namespace zav {

namespace {

int importrate(const RateChoice& rates, const audioimport::Source& source) {
    if (rates.forced) {
        return *rates.forced;
    }
    // An 8-bit wave imported only for its level or sound, or one the scan refuses where asked,
    // keeps its rate: any a disk header holds, below the smallest a conversion chooses too.
    if ((rates.eight_bit_keeps_rate || rates.changeslevel) && source.unsigned8 && source.rate > 0 &&
        source.rate <= audioimport::LARGEST_RATE) {
        return source.rate;
    }
    return audioimport::importrate(rates.wanted, source);
}

// The rate field of a wave whose format chunk comes first, all 32 bits of it: the scan reads
// only the low 16, which a disk header holds.
bool ratefitsheader(const ScanWindow& hdrbuf) {
    constexpr std::size_t RATE_BYTES = 4;
    return read_little_endian(hdrbuf.data() + riff::RATE_OFFSET, RATE_BYTES) <=
           audioimport::LARGEST_RATE;
}

// The sample bytes that the scanned wave's data chunk announces beyond the end of the file.
std::uint64_t missingbytes(const std::filesystem::path& wave, const WaveScan& scan) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(wave, error);
    if (error || scan.wavelen <= 0) {
        return 0;
    }
    const std::uint64_t end =
        static_cast<std::uint64_t>(scan.waveofs) + static_cast<std::uint64_t>(scan.wavelen);
    return end > size ? end - std::max<std::uint64_t>(size, scan.waveofs) : 0;
}

RecordingPlan asitstands(RecordingPlan plan, const std::filesystem::path& recording,
                         DiskPrep& prep) {
    plan.route = RecordingPlan::Route::AsItStands;
    plan.missingbytes = missingbytes(recording, plan.scanned.scan);
    if (plan.missingbytes > 0) {
        // Disks as far as the bytes go, the last padded as always: a disk past them could not
        // be read.
        plan.announcedbytes = plan.scanned.scan.wavelen;
        const auto held = static_cast<std::int32_t>(plan.scanned.scan.wavelen -
                                                    static_cast<std::int64_t>(plan.missingbytes));
        plan.scanned.scan = withlength(plan.scanned.scan, held);
        prep.cutto(plan.scanned.scan);
    }
    return plan;
}

} // namespace

Message RecordingPlan::missingline(const std::filesystem::path& recording) const {
    return {Say::MissingBytes,
            {File{recording}, Number{announcedbytes}, Number{static_cast<long long>(missingbytes)},
             Number{scanned.scan.wavelen}}};
}

Message RecordingPlan::levelline(const std::filesystem::path& recording) const {
    return {Say::LevelUnchanged, {File{recording}}};
}

std::vector<Message> RecordingPlan::warnings(const std::filesystem::path& recording) const {
    std::vector<Message> said;
    if (missingbytes > 0) {
        said.push_back(missingline(recording));
    }
    if (levelunchanged) {
        said.push_back(levelline(recording));
    }
    return said;
}

Message RecordingPlan::refusalline(const std::filesystem::path& recording) const {
    if (scanned.outcome == DiskPrep::Outcome::TooShort) {
        return {Say::TooShortForRecording, {File{recording}}};
    }
    return lookswave ? Message{Say::IncorrectWave} : reason;
}

Message RecordingPlan::conversionline() const {
    return audioimport::conversiontext(source, rate);
}

RecordingPlan planrecording(DiskPrep& prep, const std::filesystem::path& recording,
                            const RateChoice& rates) {
    RecordingPlan plan;
    plan.scanned = prep.loadwave(recording);
    const bool accepted =
        plan.scanned.outcome == DiskPrep::Outcome::Accepted && ratefitsheader(prep.hdrbuf());
    // A wave that opens as 8-bit mono stays as it is without asking libsndfile, which would
    // say so too (or refuse it, with the same outcome): loading the library takes longer than
    // the rest of a conversion.
    if (accepted && !rates.forced && !rates.changeslevel &&
        riff::opens_as_eight_bit_mono(prep.hdrbuf().data(), prep.hdrbuf().size())) {
        return asitstands(std::move(plan), recording, prep);
    }
    std::optional<audioimport::Source> source;
    try {
        source = audioimport::probe(recording);
    } catch (const audioimport::UnreadableError& error) {
        plan.reason = error.message();
    }
    // A wave the scan accepts stays as it is unless asked for another rate: also one whose
    // format chunk libsndfile refuses, for the scan does not look at it.
    const int ownrate = source ? source->rate : (accepted ? plan.scanned.scan.rate : 0);
    const bool keeprate = !rates.forced || *rates.forced == ownrate;
    if (accepted && keeprate && (!source || (source->unsigned8 && !rates.changeslevel))) {
        plan.levelunchanged = !source && rates.changeslevel;
        return asitstands(std::move(plan), recording, prep);
    }
    if (plan.scanned.outcome == DiskPrep::Outcome::Accepted) {
        prep.unload(); // a scan that is not the one to use
    }
    if (!source) {
        plan.route = RecordingPlan::Route::Refused;
        plan.lookswave = riff::opens_as_riff_wave(prep.hdrbuf().data(), prep.hdrbuf().size()) ||
                         extensionof(recording) == ".wav";
        return plan;
    }
    plan.route = RecordingPlan::Route::Import;
    plan.source = *source;
    plan.rate = importrate(rates, *source);
    return plan;
}

audioimport::LevelReport importrecording(const std::filesystem::path& recording,
                                         const RecordingPlan& plan, audioimport::Settings settings,
                                         const std::filesystem::path& wave) {
    settings.rate = plan.rate;
    return audioimport::importaudio(recording, plan.source, settings, wave);
}

} // namespace zav
