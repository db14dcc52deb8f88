#include "zav/system/filesizelimit.h"

namespace zav {

void failwritespastfilesizelimit() {} // no file-size limit signal: a write fails by itself

} // namespace zav
