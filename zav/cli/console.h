// The command line and the terminal of a console program, alike on every platform: arguments
// as UTF-8 text, output readable in the console, and whether a stream is a terminal.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zav {

// The program's arguments as UTF-8, argv[0] first: on Windows read from the wide command line,
// whatever the console's code page; elsewhere argv as it is.
std::vector<std::string> utf8arguments(int argc, char** argv);

// Makes UTF-8 output come out right in a Windows console; does nothing elsewhere.
void useutf8console();

// Whether the stream is a terminal (a console), where a percentage may be shown.
bool isterminal(std::FILE* stream);

// A path from UTF-8 text, on every platform.
std::filesystem::path utf8path(const std::string& text);

} // namespace zav
