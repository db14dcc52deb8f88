#!/usr/bin/env bash
# The naming rule of HACKING.md: a name of lowercase letters run together stays short (at most
# 15 letters); a longer one has underscores between its words. The names the system has always
# had keep their spelling. Comments, strings and file names in includes are not names.
#   names_test.sh SOURCE_FOLDER
set -euo pipefail
cd "$1"
kept='^(inttostrformatted)$'
long=$(find zav korvel zavconv zavsplit zavread tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) \
    -exec grep -hvE '^[[:space:]]*#include' {} + |
    sed -E 's://.*$::; s/"([^"\\]|\\.)*"//g' | grep -oE '\b[a-z]{16,}\b' | grep -vE "$kept" |
    sort -u || true)
if [ -n "$long" ]; then
    echo "FAILED: names of 16 or more letters run together (give them underscores):"
    echo "$long"
    exit 1
fi
echo "names: every long name has its separators"
