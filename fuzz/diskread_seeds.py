#!/usr/bin/env python3
"""Writes seed inputs of the diskread fuzz target into the folder given: a TR-DOS image, an SCL
image, a Hobeta file and a transfer file of one ZAV disk, each as the target takes them (flags,
the file's length, its first bytes)."""
import struct
import sys

folder = sys.argv[1]
plan = bytes([80] + [255] * 20)
header = b"ZAV format v1.0" + b"\0" + b"Seed".ljust(32) + b"TIME: 01:14" + bytes([0x11, 0x2B]) + plan
header = header.ljust(128, b"\0")
sectors = [1, 255, 255, 255, 255, 255, 255, 70]


def entry13(kind, start):
    return b"ZAV_DISK" + kind + struct.pack("<HH", start, 256 if kind == b"1" else 0)


def seed(name, flags, length, first):
    with open(f"{folder}/{name}", "wb") as out:
        out.write(bytes([flags]) + struct.pack("<I", length) + first)


# TR-DOS: the catalogue, the information sector, the header file at track 1, sector 0.
catalogue = b""
position = 16
for number, count in enumerate(sectors, 1):
    catalogue += entry13(str(number).encode(), 257 if number == 1 else 0) + bytes(
        [count, position % 16, position // 16])
    position += count
info = bytearray(256)
info[0xE3], info[0xE4], info[0xE7] = 0x16, 8, 0x10
image = catalogue.ljust(8 * 256, b"\0") + bytes(info) + bytes(7 * 256) + header
seed("trd", 1, 655360, image)

# SCL: signature, count, entries, then the header file's body first.
entries = b"".join(entry13(str(n).encode(), 257 if n == 1 else 0) + bytes([c])
                   for n, c in enumerate(sectors, 1))
seed("scl", 0, 9 + 14 * 8 + 1601 * 256 + 4, b"SINCLAIR" + bytes([8]) + entries + header)

# A Hobeta file of the first half's header, checksum and all.
hobeta = entry13(b"1", 257) + bytes([0, 1])
checksum = (sum(hobeta) * 257 + 105) & 0xFFFF
seed("hobeta", 0, 17 + 256, hobeta + struct.pack("<H", checksum) + header)

seed("transfer", 0, 128 + 819200, header)
