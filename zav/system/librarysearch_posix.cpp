#include "zav/system/librarysearch.h"

namespace zav {

void safe_library_search() {}

} // namespace zav
