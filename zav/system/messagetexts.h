// The English of every message the library gives a person, in one place: ZAV_MESSAGE(id, one,
// other), where one is the text (%1, %2... for the arguments in order) and other, where not
// empty, its form for a count other than one (the message's first Count argument decides).
// Included with ZAV_MESSAGE defined; a message added here needs its Russian in the window's
// catalogue (korvel/librarytexts.cpp), which a test checks.
// clang-format off

// The scan of a wave.
ZAV_MESSAGE(WaveLength, "Wave length: %1 bytes", "")
ZAV_MESSAGE(WaveRate, "Wave rate: %1 Hz", "")
ZAV_MESSAGE(WaveTime, "Wave time: %1", "")
ZAV_MESSAGE(TotalSize, "Total size: %1 ZAV-disks", "")
ZAV_MESSAGE(IncorrectWave, "Incorrect wave file!", "")
ZAV_MESSAGE(ErrorReadingFile, "Error reading file!", "")
ZAV_MESSAGE(MissingBytes, "%1: its header announces %2 sample bytes, %3 more than the file holds; the disks hold the %4 there are", "")
ZAV_MESSAGE(TooShortForRecording, "%1: the file is too short to be a recording", "")
ZAV_MESSAGE(WaveHoldsNoSamples, "%1: the wave holds no samples: no disk written", "")

// What the disk header carries where it differs from what was typed.
ZAV_MESSAGE(TrackNameOnDisk, "Track name on the disk: %1", "")
ZAV_MESSAGE(TimeOnDisk, "Time on the disk: %1", "")

// The import and the level.
ZAV_MESSAGE(ConvertedFrom, "Converted from %1 Hz %2 %3 to %4 Hz 8-bit mono", "")
ZAV_MESSAGE(LevelUnchanged, "%1: the level is not changed: the import cannot read this wave's format, so its samples are taken as they stand", "")
ZAV_MESSAGE(LoudnessBrought, "Loudness %1 LUFS, brought to %2 LUFS with %3 dB", "")
ZAV_MESSAGE(LoudnessUnmeasured, "the loudness cannot be measured (silence): the level is not changed", "")
ZAV_MESSAGE(LoudnessHeld, "reaching the loudness needs %1 dB; held at %2 dB", "")
ZAV_MESSAGE(NormalisingHeld, "normalising needs %1 dB; held at %2 dB", "")
ZAV_MESSAGE(Clipped, "%1 sample (%2 %) clipped at %3 dB", "%1 samples (%2 %) clipped at %3 dB")
ZAV_MESSAGE(Limited, "the limiter lowered %1 sample (%2 %), at most %3 dB", "the limiter lowered %1 samples (%2 %), at most %3 dB")
ZAV_MESSAGE(ConversionCancelled, "the conversion was cancelled", "")

// The part of a recording.
ZAV_MESSAGE(LeftOutSilence, "Left out %1 of silence at the start, %2 at the end", "")
ZAV_MESSAGE(FittedInto, "Fitted into %1 disk at %2 Hz", "Fitted into %1 disks at %2 Hz")
ZAV_MESSAGE(RangeNotWithin, "the range %1 to %2 is not within %3, which lasts %4", "")
ZAV_MESSAGE(RangeEmpty, "the range %1 to %2 of %3, which lasts %4, is empty", "")
ZAV_MESSAGE(DoesNotFit, "%1 does not fit into %2 disk: at %3 Hz it needs %4", "%1 does not fit into %2 disks: at %3 Hz it needs %4")
ZAV_MESSAGE(AllSilence, "%1 is silence below %2 dBFS: nothing is left to convert", "")

// A recording that cannot be read, or only in part.
ZAV_MESSAGE(UnreadableReason, "%1: %2", "")
ZAV_MESSAGE(SampleRateZero, "%1: the sample rate is 0", "")
ZAV_MESSAGE(NoMpegFrameDecodes, "%1: not a recording that can be read: it starts as MPEG audio does, but no frame of it decodes", "")
ZAV_MESSAGE(RateChangesMidway, "%1: the stream changes its rate or channels midway", "")
ZAV_MESSAGE(CannotResample, "%1: cannot resample: %2", "")
ZAV_MESSAGE(DamagedUnreadableAfter, "%1: the recording is damaged: unreadable data after %2", "")
ZAV_MESSAGE(DamagedUnreadableOf, "%1: the recording is damaged: unreadable data after %2 of %3", "")
ZAV_MESSAGE(DamagedUnreadableImpossible, "%1: the recording is damaged: unreadable data after %2, short of a length no file of its size can hold", "")
ZAV_MESSAGE(DamagedEndsOf, "%1: the recording is damaged: it ends after %2 of %3", "")
ZAV_MESSAGE(DamagedEndsImpossible, "%1: the recording is damaged: it ends after %2, short of a length no file of its size can hold", "")
ZAV_MESSAGE(DamagedInHeader, "%1: the recording is damaged: it ends inside the header of its samples", "")

// Too large for what holds it.
ZAV_MESSAGE(TooLargeForWave, "the converted recording would reach 2 GiB, more than a wave holds", "")
ZAV_MESSAGE(TrdDiskFull, "the TR-DOS disk is full", "")
ZAV_MESSAGE(SclTooManyFiles, "an SCL image holds 255 files at most", "")

// What the file system refused: the file and the reason (the system's, or one of the phrases
// below).
ZAV_MESSAGE(CannotOpen, "Cannot open %1: %2", "")
ZAV_MESSAGE(CannotRead, "Cannot read %1: %2", "")
ZAV_MESSAGE(CannotReadFolder, "Cannot read the folder %1: %2", "")
ZAV_MESSAGE(CannotWrite, "Cannot write %1: %2", "")
ZAV_MESSAGE(CannotCreate, "Cannot create %1: %2", "")
ZAV_MESSAGE(CannotCreateFolder, "Cannot create folder %1: %2", "")
ZAV_MESSAGE(CannotRemove, "Cannot remove %1: %2", "")
ZAV_MESSAGE(CannotCreateTemporaryFolder, "Cannot create a temporary folder in %1: %2", "")
ZAV_MESSAGE(CannotCreateTemporaryFile, "Cannot create a temporary file in %1: %2", "")
ZAV_MESSAGE(CannotCreateBeside, "Cannot create a new file beside %1: %2", "")
ZAV_MESSAGE(CannotSplit, "Cannot split %1: %2", "")
ZAV_MESSAGE(CannotSeekIn, "Cannot seek in %1: %2", "")
ZAV_MESSAGE(CannotClose, "Cannot close %1: %2", "")
ZAV_MESSAGE(TransferTooShort, "Cannot split %1: too short (%2 bytes; a transfer file holds %3)", "")
ZAV_MESSAGE(FileEndedEarly, "the file ended early", "")
ZAV_MESSAGE(FileInTheWay, "a file of that name is in the way", "")
ZAV_MESSAGE(FolderInTheWay, "a folder of that name is in the way", "")
ZAV_MESSAGE(FileAlreadyThere, "a file of that name is already there", "")
ZAV_MESSAGE(EveryNameTaken, "every name tried was taken", "")
ZAV_MESSAGE(NotARegularFile, "it is not a regular file, and only a file is replaced", "")
ZAV_MESSAGE(OneOfTheSources, "it is one of the sources the disks are read from", "")
ZAV_MESSAGE(UnknownError, "unknown error", "")

// Reading disks back (zavread): a place is a file, or an image and the file in it.
ZAV_MESSAGE(HobetaChecksum, "%1: its Hobeta header's checksum is %2, not %3; read anyway", "")
ZAV_MESSAGE(HobetaShort, "%1: holds %2 bytes after its header, which says %3 sectors (%4 bytes)", "")
ZAV_MESSAGE(TwoFilesOfAType, "%1: two files %2: %3 and %4", "")
ZAV_MESSAGE(FileOfHalfMissing, "%1: %2 is missing", "")
ZAV_MESSAGE(NoDiskHeader, "%1: no ZAV disk header (\"%2\")", "")
ZAV_MESSAGE(StartNamesNoHalf, "%1: its start value %2 names no half (%3 the first, %4 the second)", "")
ZAV_MESSAGE(HalfSectors, "%1: %2 to %3 hold %4 sectors, not the %5 of a half", "")
ZAV_MESSAGE(ReadPastTheFiles, "read past the end of the disk's files", "")
ZAV_MESSAGE(FileEndsEarly, "%1: the file ends early; was it changed?", "")
ZAV_MESSAGE(OutsideTracks, "%1: %2 lies outside tracks 1 to %3, where a TR-DOS disk keeps its files", "")
ZAV_MESSAGE(Overlaps, "%1: %2 overlaps %3 in the catalogue", "")
ZAV_MESSAGE(PastImageEnd, "%1 lies past the image's end (track %2, sector %3, %4 sectors)", "")
ZAV_MESSAGE(EndsInCatalogue, "%1: ends inside its catalogue", "")
ZAV_MESSAGE(EndsInFiles, "%1: ends inside its files", "")
ZAV_MESSAGE(SclNoChecksum, "%1: the SCL image has no checksum; read anyway", "")
ZAV_MESSAGE(SclChecksum, "%1: the SCL checksum does not hold; read anyway", "")
ZAV_MESSAGE(EndsInDiskHeader, "%1: ends inside its disk header", "")
ZAV_MESSAGE(HalfDiffers, "disk %1, half %2: %3 and %4 hold different bytes", "")
ZAV_MESSAGE(HalvesHeadersDiffer, "disk %1: its halves carry different disk headers: %2 and %3", "")
ZAV_MESSAGE(RatesDiffer, "%1 (disk %2) and %3 (disk %4) come from different recordings: their rates differ (%5 and %6 Hz)", "")
ZAV_MESSAGE(PlansDiffer, "%1 (disk %2) and %3 (disk %4) come from different recordings: their track plans differ", "")
ZAV_MESSAGE(NamesDiffer, "disk %1 is \"%2\" but disk %3 is \"%4\": are they of one recording?", "")
ZAV_MESSAGE(NoDiskInSources, "no ZAV disk in the sources", "")
ZAV_MESSAGE(NoneOfDisks, "none of disks %1 to %2 in the sources", "")
ZAV_MESSAGE(PlanCoversOnly, "the track plan covers %1 disks only: disk %2, the highest found, ends the set; its length is not known", "")
ZAV_MESSAGE(PastThePlan, "%1: disk %2 lies past the %3 disks of its track plan", "")
ZAV_MESSAGE(SetHasNoDisk, "the set has %1 disks: no disk %2", "")
ZAV_MESSAGE(PlanTooManyTracks, "%1: its track plan gives disk %2 %3 tracks, more than a disk holds", "")
ZAV_MESSAGE(DiskMissing, "disk %1 of %2 missing", "")
ZAV_MESSAGE(HalfMissing, "disk %1 of %2: half %3 missing", "")
ZAV_MESSAGE(DiskMissingSilence, "disk %1 of %2 missing: silence in its place", "")
ZAV_MESSAGE(HalfMissingSilence, "disk %1 of %2: half %3 missing: silence in its place", "")
ZAV_MESSAGE(NoZavInTrd, "%1: no ZAV disk in this TR-DOS image", "")
ZAV_MESSAGE(NoZavInScl, "%1: no ZAV disk in this SCL image", "")
ZAV_MESSAGE(NoHobetaFiles, "%1: no Hobeta files of a ZAV disk", "")
ZAV_MESSAGE(NoZavHere, "%1: no ZAV disk here (no half folders of Hobeta files, no TRD or SCL images)", "")
ZAV_MESSAGE(FilesGone, "%1: its ZAV_DISK files are gone; were they moved?", "")
ZAV_MESSAGE(NotASource, "%1: not a ZAV disk source (a folder of Hobeta files, a TRD or SCL image or a transfer file)", "")
ZAV_MESSAGE(NotFileOrFolder, "%1 is not a file or a folder", "")

// A set's list, its length and the wave read from it.
ZAV_MESSAGE(ListedDisk, "disk %1  \"%2\"  %3  %4 Hz  %5 tracks  %6", "")
ZAV_MESSAGE(ListedHalfDisk, "disk %1  \"%2\"  %3  %4 Hz  %5 tracks  %6  (one half missing)", "")
ZAV_MESSAGE(ListedMissingDisk, "disk %1  missing", "")
ZAV_MESSAGE(PassedOver, "passed over: %1", "")
ZAV_MESSAGE(SetLength, "%1 disk, %2 at %3 Hz", "%1 disks, %2 at %3 Hz")
ZAV_MESSAGE(SetLengthNoRate, "%1 disk, at %2 Hz", "%1 disks, at %2 Hz")
ZAV_MESSAGE(SetWhole, "The set is whole: %1", "")
ZAV_MESSAGE(SetNotWhole, "The set is not whole: %1", "")
ZAV_MESSAGE(WroteWave, "Wrote %1: %2", "")

// Cue sheets.
ZAV_MESSAGE(CueFileMissing, "%1, line %2: %3 is not there", "")
ZAV_MESSAGE(CueTrackBeforeFile, "%1, line %2: a track before any FILE line", "")
ZAV_MESSAGE(CueBadTime, "%1, line %2: \"%3\" is no time of the form mm:ss:ff", "")
ZAV_MESSAGE(CueNoStart, "%1, line %2: track %3 has no INDEX 01", "")
ZAV_MESSAGE(CueNoTrack, "%1: the cue sheet has no track", "")
ZAV_MESSAGE(CueTrackOf, "%1 (track %2: %3)", "")

// An album.
ZAV_MESSAGE(PlaylistEmpty, "%1: the playlist names no recording", "")
ZAV_MESSAGE(FolderEmpty, "%1: the folder holds no recording", "")
ZAV_MESSAGE(AlbumRecording, "Recording %1 of %2: %3", "")
ZAV_MESSAGE(AlbumTrackName, "Track name: %1", "")
ZAV_MESSAGE(AlbumTotals, "Album of %1 recording: %2 disks, %3 floppies, %4", "Album of %1 recordings: %2 disks, %3 floppies, %4")
ZAV_MESSAGE(AlbumFitted, "Album fitted into %1 disk at %2 Hz", "Album fitted into %1 disks at %2 Hz")
ZAV_MESSAGE(AlbumDoesNotFit, "The album does not fit into %1 disk: at %2 Hz it needs %3", "The album does not fit into %1 disks: at %2 Hz it needs %3")
ZAV_MESSAGE(AlbumLoudness, "Album loudness %1 LUFS, brought to %2 LUFS with %3 dB", "")
ZAV_MESSAGE(AlbumLoudnessUnmeasured, "The album is too quiet or too short to measure its loudness: its level is not changed", "")
ZAV_MESSAGE(AlbumTrackLoudness, "Loudness %1 LUFS, %2 LUFS with the album's gain", "")
ZAV_MESSAGE(AlbumNotWritten, "%1 of %2 recordings not written: %3", "%1 of %2 recordings not written: %3")

// The borders between a recording's disks, in a plan.
ZAV_MESSAGE(BorderLevel, "Last 50 ms of disk %1: %2 dBFS", "")
ZAV_MESSAGE(BorderSilent, "Last 50 ms of disk %1: silence", "")
// clang-format on
