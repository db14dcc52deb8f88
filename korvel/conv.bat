#!/bin/sh
# Converter script: korvel starts it in the program folder once tempdisk.dat is written.
# It splits the transfer file into Hobeta files and removes it only when that worked.
cd "$(dirname "$0")" || exit 1
./zavsplit || exit 1
rm -f tempdisk.dat
