#include "zav/librarysearch.h"

namespace zav {

void safelibrarysearch() {}

} // namespace zav
