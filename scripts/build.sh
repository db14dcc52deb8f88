#!/usr/bin/env bash
# Configures and builds (programs in <build folder>/bin/). Arguments go to cmake's configure step;
# "-B DIR" picks the build folder (default build), "--programs" builds only korvel, zavsplit,
# zavconv and zavread with the converter script, without tests or benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=()
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    -B) dir=$2; shift 2 ;;
    --programs) targets=(--target korvel zavsplit zavconv zavread converterscript); args+=(-DBUILD_TESTING=OFF); shift ;;
    *) args+=("$1"); shift ;;
    esac
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
