/*
 * Fetches the arguments from the wide command line and converts each to UTF-8, switches the
 * console's output code page, and asks the C runtime about terminals.
 */
#include "zav/cli/console.h"

#include <io.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace zav {

namespace {
std::string toutf8(const wchar_t* text) {
    // The length -1 makes the count include the terminating null, so the string is one shorter.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}
} // namespace

std::vector<std::string> utf8arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the wide line cannot be split, argv serves as it is.
    if (wide == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(toutf8(wide[i]));
    }
    // One LocalFree releases the whole array, strings included.
    LocalFree(wide);
    return arguments;
}

void useutf8console() {
    SetConsoleOutputCP(CP_UTF8);
}

bool isterminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

} // namespace zav
