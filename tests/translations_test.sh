#!/usr/bin/env bash
# The window's Russian is complete: lupdate finds no text in the sources that the .ts lacks (nor
# one the .ts keeps that the sources no longer have), and lrelease finds every translation
# finished.
#   translations_test.sh SOURCE_FOLDER LUPDATE LRELEASE
set -euo pipefail
source=$1 lupdate=$2 lrelease=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ts=$source/translations/korvel_ru.ts
cp "$ts" "$work/korvel_ru.ts"
"$lupdate" -silent -no-obsolete -locations none -I "$source" "$source/korvel" -ts "$work/korvel_ru.ts"
if ! cmp -s "$ts" "$work/korvel_ru.ts"; then
    echo "FAILED: the window's texts changed; run lupdate (HACKING.md) and translate what is new:"
    diff "$ts" "$work/korvel_ru.ts" || true
    exit 1
fi
report=$("$lrelease" "$ts" -qm "$work/korvel_ru.qm" 2>&1)
echo "$report"
if ! grep -q " 0 unfinished)" <<<"$report" || grep -qi "ignored\|untranslated" <<<"$report"; then
    echo "FAILED: lrelease reports unfinished or missing translations"
    exit 1
fi
