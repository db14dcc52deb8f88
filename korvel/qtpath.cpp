#include "korvel/qtpath.h"

std::filesystem::path pathfromqt(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}
