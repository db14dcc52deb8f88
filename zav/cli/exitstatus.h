// The exit statuses of every command line, as their manual pages give them.
#pragma once

namespace zav {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1; // a file not read or written, a recording damaged, a set not whole
constexpr int EXIT_USAGE = 2;  // a usage error, or an input that is not accepted

} // namespace zav
