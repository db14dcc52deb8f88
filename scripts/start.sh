#!/usr/bin/env bash
# Installs what building and running korvel needs, builds the programs and starts korvel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh --programs
exec build/bin/korvel "$@"
