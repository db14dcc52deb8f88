#!/usr/bin/env bash
# Installs what building and running korvel needs, builds the programs and starts korvel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh --programs
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    bin=$PWD/build/bin
    cat <<MESSAGE
The build worked: korvel, zavconv, zavsplit and zavread are in $bin.
korvel is a window and needs a desktop, and this session has none (neither DISPLAY nor
WAYLAND_DISPLAY is set). Start it from a desktop with
    $bin/korvel
or without one through a virtual display: xvfb-run $bin/korvel
Meanwhile zavconv does the same from the command line, for example:
    $bin/zavconv --info recording.flac
    $bin/zavconv --trd recording.flac      # every disk, with TR-DOS images, into result/
and zavread reads disks back into a wave:
    $bin/zavread -l result                  # what the disks hold
MESSAGE
    exit 0
fi
exec build/bin/korvel "$@"
