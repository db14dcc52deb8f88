#!/usr/bin/env bash
# Configures and builds (programs in <build folder>/bin/). Arguments go to cmake's configure step;
# "-B DIR" picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=()
while [ $# -gt 0 ]; do
    if [ "$1" = "-B" ]; then dir=$2; shift 2; else args+=("$1"); shift; fi
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
