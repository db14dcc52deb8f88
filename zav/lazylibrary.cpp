/*
 * Opens the library on the first request and looks symbols up in the kept handle, with one mutex
 * held over the whole call.
 */
#include "zav/lazylibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace zav {

void* LazyLibrary::symbol(const char* name) {
    const std::lock_guard lock(mutex_);
    if (handle_ == nullptr) {
        // RTLD_NOW binds the library's functions at once, so an unresolved one fails here and not
        // in a later call.
        handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            throw std::runtime_error("cannot load the library " + soname_ + ": " + ::dlerror() +
                                     " (is it installed?)");
        }
    }
    ::dlerror(); // what an earlier failure left
    void* const address = ::dlsym(handle_, name);
    if (address == nullptr) {
        const char* const reason = ::dlerror();
        throw std::runtime_error("the library " + soname_ + " has no " + name +
                                 (reason != nullptr ? std::string(": ") + reason : std::string()));
    }
    return address;
}

} // namespace zav
