@echo off
rem Converter script: korvel starts it in its work folder once tempdisk.dat is written.
rem It splits the transfer file into Hobeta files under result\ (two folders, disk<N>_1 and
rem disk<N>_2) with a TR-DOS image of each half beside them (disk<N>_1.trd, disk<N>_2.trd), and
rem removes the transfer file only when all of that worked. It runs the zavsplit.exe beside it
rem when there is one, else the one in korvel's program folder, which korvel puts on the PATH.
rem For SCL images as well, add --scl after --trd; for none at all, drop --trd.
rem This copy is yours to edit: korvel never overwrites it.
cd /d "%~dp0"
zavsplit.exe --trd
if errorlevel 1 exit /b 1
del tempdisk.dat
