#!/usr/bin/env bash
# Configures and builds with one of the presets of CMakePresets.json (programs in the preset's
# build folder, bin/):
#   build.sh [--preset NAME] [--programs] [TARGET...]
# NAME is default (the programs, in build/), tests, sanitizers, fuzz, windows or windows-tests;
# default unless given. --programs builds only korvel, zavsplit, zavconv and zavread with the
# converter script; TARGETs build only those.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --preset) [ $# -ge 2 ] || { echo "build.sh: --preset needs a name" >&2; exit 2; }
              preset=$2; shift 2 ;;
    --programs) targets+=(korvel zavsplit zavconv zavread converterscript); shift ;;
    -*) echo "build.sh: unknown option '$1'; usage: build.sh [--preset NAME] [--programs] [TARGET...]" >&2
        exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
cmake --preset "$preset" --log-level=WARNING >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
    cmake --build --preset "$preset" -j "$(nproc)" --target "${targets[@]}"
else
    cmake --build --preset "$preset" -j "$(nproc)"
fi
