#!/bin/sh
# Converter script: korvel starts it in its work folder once tempdisk.dat is written.
# It splits the transfer file into Hobeta files under result/ (two folders, disk<N>_1 and
# disk<N>_2) with a TR-DOS image of each half beside them (disk<N>_1.trd, disk<N>_2.trd), and
# removes the transfer file only when all of that worked. It runs the zavsplit beside it when
# there is one, else the one on the PATH.
# For SCL images as well, add --scl after --trd; for none at all, drop --trd.
# This copy is yours to edit: korvel never overwrites it.
cd "$(dirname "$0")" || exit 1
if [ -x ./zavsplit ]; then
    zavsplit=./zavsplit
else
    zavsplit=zavsplit
fi
"$zavsplit" --trd || exit 1
rm -f tempdisk.dat
