#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into the folder given.
set -euo pipefail
seeds=$1
mkdir -p "$seeds/wavescan" "$seeds/ratetext" "$seeds/splitter" "$seeds/audioimport" "$seeds/diskread" \
    "$seeds/cuesheet" "$seeds/playlist"

# Real wave headers from sox, of several rates and lengths, cut to the 256-byte window.
for wave in "8000 1" "11025 10240" "22050 819201" "44100 100"; do
    set -- $wave
    sox -R -r "$1" -c 1 -n -b 8 -e unsigned-integer "$seeds/full.wav" synth "${2}s" sine 440 2>/dev/null
    head -c 256 "$seeds/full.wav" >"$seeds/wavescan/sox-$1-$2"
done
rm -f "$seeds/full.wav"
# A header with a LIST chunk before the data.
printf 'RIFF\0\0\0\0WAVEfmt \20\0\0\0\1\0\1\0\21\53\0\0\21\53\0\0\1\0\10\0LIST\10\0\0\0data tag\144\141\164\141\20\0\0\0' \
    >"$seeds/wavescan/list-chunk"

i=0
for text in "11025" "" "-1" "99999" '$1F' "0x1f" "X7f" "12ab" "  7" "+8000" "4294967297"; do
    printf '%s' "$text" >"$seeds/ratetext/$((i++))"
done

# Transfer files as the splitter target takes them: a disk header and the file's length, lowest
# byte first: a whole one (819,328 bytes), one byte short, one too long, and one for disk 256.
header() { printf 'ZAV format v1.0'"$1"; head -c 112 /dev/zero | tr '\0' ' '; }
{ header '\0'; printf '\200\200\14\0'; } >"$seeds/splitter/whole"
{ header '\13'; printf '\177\200\14\0'; } >"$seeds/splitter/short"
{ header '\13'; printf '\310\200\14\0'; } >"$seeds/splitter/long"
{ header '\377'; printf '\200\200\14\0'; } >"$seeds/splitter/disk256"

# Short recordings in the formats people bring: WAV of several sample formats, FLAC, Ogg, AIFF.
i=0
for format in "wav -b 16 -c 2" "wav -b 24" "wav -e floating-point -b 32" "flac -b 16" "ogg" "aiff -b 16"; do
    set -- $format
    ext=$1
    shift
    sox -R -n -r 8000 "$@" "$seeds/audioimport/$((i++)).$ext" synth 0.05 sine 440 2>/dev/null || true
done

# One ZAV disk's half in each kind of source zavread takes.
python3 "$(dirname "$0")/diskread_seeds.py" "$seeds/diskread"

# Cue sheets as rippers write them: the regression inputs, kept in the repository.
cp "$(dirname "$0")/regressions/cuesheet/"* "$seeds/cuesheet/"

# Playlists as players write them: the regression inputs, kept in the repository.
cp "$(dirname "$0")/regressions/playlist/"* "$seeds/playlist/"
