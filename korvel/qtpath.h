// Paths between Qt's texts and the library's std::filesystem, by one conversion on every platform.
#pragma once

#include <QString>

#include <filesystem>

// A path typed, chosen or given by Qt (UTF-16) as the library takes it: UTF-16 on Windows,
// UTF-8 elsewhere, as Qt 6 encodes file names there too.
std::filesystem::path pathfromqt(const QString& text);

// A path of the library's as Qt shows and opens it.
QString qtpath(const std::filesystem::path& path);
