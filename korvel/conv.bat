#!/bin/sh
# Converter script: korvel starts it in its work folder once tempdisk.dat is written.
# It splits the transfer file into Hobeta files under result/ and removes the transfer file only
# when that worked. It runs the zavsplit beside it when there is one, else the one on the PATH.
# This copy is yours to edit: korvel never overwrites it.
cd "$(dirname "$0")" || exit 1
if [ -x ./zavsplit ]; then
    zavsplit=./zavsplit
else
    zavsplit=zavsplit
fi
"$zavsplit" || exit 1
rm -f tempdisk.dat
