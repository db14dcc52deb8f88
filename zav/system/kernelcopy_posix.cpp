#include "zav/system/kernelcopy.h"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace zav {

std::int64_t kernelcopy(std::FILE* source, std::uint64_t offset, std::FILE* target,
                        std::uint64_t count) {
    auto from = static_cast<off64_t>(offset);
    std::uint64_t copied = 0;
    while (copied < count) {
        const ssize_t done = ::copy_file_range(::fileno(source), &from, ::fileno(target), nullptr,
                                               static_cast<std::size_t>(count - copied), 0);
        if (done < 0) {
            // Nothing or part copied: the caller goes on the ordinary way from where this was.
            return copied == 0 ? -1 : static_cast<std::int64_t>(copied);
        }
        if (done == 0) {
            break; // the source ends here
        }
        copied += static_cast<std::uint64_t>(done);
    }
    return static_cast<std::int64_t>(copied);
}

} // namespace zav
