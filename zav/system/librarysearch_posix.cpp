#include "zav/system/librarysearch.h"

namespace zav {

void safelibrarysearch() {}

} // namespace zav
