// A shared library opened by its name on first use, for code that most runs of a program never
// reach: loading it at start would cost every run the time the loader takes over it.
#pragma once

#include <mutex>
#include <string>

namespace zav {

class LazyLibrary {
public:
    // soname: the name the dynamic loader knows the library by ("libsndfile.so.1").
    explicit LazyLibrary(std::string soname) : soname_(std::move(soname)) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of the library's symbol called name, opening the library on the first call
    // (from any thread). Raises std::runtime_error naming the library and the loader's reason
    // when the library or the symbol cannot be found; a later call tries again.
    void* symbol(const char* name);

private:
    std::string soname_;
    std::mutex mutex_;
    void* handle_ = nullptr; // open for the life of the program: its functions may be in use
};

} // namespace zav
