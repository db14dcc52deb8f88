#include "zav/system/filesizelimit.h"

namespace zav {

void fail_writes_past_file_size_limit() {} // no file-size limit signal: a write fails by itself

} // namespace zav
