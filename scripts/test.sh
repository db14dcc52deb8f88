#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   0. the formatting of every source against .clang-format;
#   1. the test suite;
#   2. the test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. each fuzz target for a short while (FUZZ_SECONDS, default 30);
#   4. the Windows programs, cross-built and checked under Wine, where Windows libraries are at
#      hand (scripts/windows.sh says how to get them otherwise).
# With --quick only the formatting and the test suite run, and only what they need is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "$*" in
"") ;;
--quick) quick=true ;;
*) echo "test.sh: unknown argument '$*'; usage: test.sh [--quick]" >&2; exit 2 ;;
esac
if $quick; then
    bash scripts/deps.sh --suite
else
    bash scripts/deps.sh --test
fi

jobs=$(nproc)
stage() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name took $((SECONDS - start)) s"
}

run_suite() { # PRESET FOLDER
    bash scripts/build.sh --preset "$1"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$2" --output-on-failure -j "$jobs"
}

export ASAN_OPTIONS="detect_leaks=1:exitcode=99:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=99"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"

check_format() {
    find zav korvel zavconv zavsplit zavread tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run -Werror
}

stage "formatting" check_format
stage "tests" run_suite tests build
$quick && exit 0
stage "tests with sanitizers" run_suite sanitizers build-sanitize
stage "fuzzing" bash fuzz/run "${FUZZ_SECONDS:-30}"
if bash scripts/windows.sh --check; then
    stage "windows" bash scripts/windows.sh --test
else
    echo "== windows: skipped"
fi
