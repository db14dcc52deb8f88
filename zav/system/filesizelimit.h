// A shell's file-size limit (ulimit -f) as a write error instead of the end of the program.
#pragma once

namespace zav {

// Past the limit the kernel raises SIGXFSZ, whose default action kills the process and leaves
// half-written files behind. After this call such a write fails with EFBIG, and the usual error
// handling runs. Programs started from such a program get the default action back.
void fail_writes_past_file_size_limit();

} // namespace zav
