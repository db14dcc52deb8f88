#!/usr/bin/env python3
"""Writes zav/format/compositiontable.inc: the canonical compositions of Unicode (pairs that
compose to one character under NFC) and the combining classes of the marks, from Python's own
Unicode database. Run again to follow a newer Unicode: python3 scripts/unicode-composition.py"""
import sys
import unicodedata
from pathlib import Path

pairs = []
classes = []
for code in range(0x110000):
    character = chr(code)
    combining = unicodedata.combining(character)
    if combining:
        classes.append((code, combining))
    decomposition = unicodedata.decomposition(character)
    if not decomposition or decomposition.startswith("<"):
        continue
    parts = [int(part, 16) for part in decomposition.split()]
    if len(parts) != 2:
        continue
    # Composition exclusions and singletons do not compose back.
    if unicodedata.normalize("NFC", chr(parts[0]) + chr(parts[1])) != character:
        continue
    pairs.append((parts[0], parts[1], code))

pairs.sort()
out = Path(__file__).resolve().parent.parent / "zav" / "format" / "compositiontable.inc"
with open(out, "w", encoding="ascii") as table:
    table.write("// Made by scripts/unicode-composition.py from Unicode %s: do not edit.\n"
                % unicodedata.unidata_version)
    table.write("// clang-format off\n")
    table.write("constexpr Composition COMPOSITIONS[] = {\n")
    for first, second, composite in pairs:
        table.write("    {0x%04X, 0x%04X, 0x%04X},\n" % (first, second, composite))
    table.write("};\n")
    table.write("constexpr CombiningClass COMBINING_CLASSES[] = {\n")
    for code, combining in classes:
        table.write("    {0x%04X, %d},\n" % (code, combining))
    table.write("};\n")
    table.write("// clang-format on\n")
print("%s: %d compositions, %d combining marks" % (out, len(pairs), len(classes)), file=sys.stderr)
