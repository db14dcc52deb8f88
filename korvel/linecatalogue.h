// The lines of the window's list that come from the activities and the library, which speak the
// English every front end shares (the command-line programs print the same lines): each is
// found in a catalogue of their patterns and shown in the window's language. A line no pattern
// holds (the converter script's own output, a reason the system gave) is shown as it comes.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

// line in the window's language.
QString shownline(const std::string& line);

// The lines that no pattern held since the program started, for the tests of a translation.
QStringList uncatalogued();
