#!/usr/bin/env bash
# The README's command-line examples (the lines of its sh blocks that run sox or a built
# program), pasted in turn into one empty folder as a newcomer would: every line must work.
#   readme_examples.sh README PROGRAM_FOLDER
set -euo pipefail
readme=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0; next } inside' "$readme" |
    grep -E '^(sox|build/bin/)' >"$work/examples"
cd "$work"
count=0
while IFS= read -r line; do
    count=$((count + 1))
    if ! bash -c "${line//build\/bin\//$bin/}" >output 2>&1 </dev/null; then
        echo "FAILED: $line"
        cat output
        exit 1
    fi
done <examples
[ "$count" -ge 10 ] || { echo "FAILED: only $count examples found in $readme"; exit 1; }
echo "$count examples ran in turn"
