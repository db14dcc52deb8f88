/*
 * Both directions pass through UTF-16, which std::filesystem::path converts to and from its native
 * encoding.
 */
#include "korvel/qtpath.h"

std::filesystem::path pathfromqt(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

QString qtpath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}
