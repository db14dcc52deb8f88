/*
 * Takes argv unchanged, asks isatty about the stream's descriptor, and leaves the console alone.
 */
#include "zav/cli/console.h"

#include <unistd.h>

namespace zav {

std::vector<std::string> utf8arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

void useutf8console() {}

bool isterminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) != 0;
}

} // namespace zav
