#!/usr/bin/env bash
# The README's command-line examples (the lines of its sh blocks that run sox, lame, mkdir,
# printf or a built program), pasted in turn into one empty folder as a newcomer would: every line must work. A
# console block's "$ " lines run there too, after the sh blocks before it, and must print what
# the block shows below them.
#   readme_examples.sh README PROGRAM_FOLDER
set -euo pipefail
readme=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each example as one line of "sh<TAB>command" or "console<TAB>command<TAB>expected output", the
# output's lines joined by \036, in the README's order.
awk '
    /^```sh$/ { kind = "sh"; next }
    /^```console$/ { kind = "console"; next }
    /^```$/ { if (command != "") { print "console\t" command "\t" expected }
              kind = ""; command = ""; next }
    kind == "sh" && /^(sox|lame|mkdir|printf|build\/bin\/)/ { print "sh\t" $0 }
    kind == "console" && /^\$ / { if (command != "") { print "console\t" command "\t" expected }
                                 command = substr($0, 3); expected = ""; next }
    kind == "console" { expected = expected (expected == "" ? "" : "\036") $0 }
' "$readme" >"$work/examples"
cd "$work"
count=0
while IFS=$'\t' read -r kind line expected; do
    count=$((count + 1))
    if ! bash -c "${line//build\/bin\//$bin/}" >output 2>&1 </dev/null; then
        echo "FAILED: $line"
        cat output
        exit 1
    fi
    if [ "$kind" = console ] && [ "$(cat output)" != "$(printf '%s' "$expected" | tr '\036' '\n')" ]; then
        echo "FAILED: $line printed, where the README shows what follows it:"
        cat output
        exit 1
    fi
done <"$work/examples"
[ "$count" -ge 10 ] || { echo "FAILED: only $count examples found in $readme"; exit 1; }
echo "$count examples ran in turn"
