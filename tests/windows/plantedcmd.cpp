// A stand-in for a cmd.exe planted where a careless start would find it: it leaves a marker in
// its current folder and removes the transfer file, so that a Save that ran it ends at once and
// the test sees the marker.
#include <cstdio>

int main() {
    if (std::FILE* marker = std::fopen("planted-cmd-ran", "wb")) {
        std::fclose(marker);
    }
    std::remove("tempdisk.dat");
    return 0;
}
