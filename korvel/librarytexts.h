// The library's messages in the window's language: Russian through the catalogue, with Russian
// number forms ("1 047 375", "+18,1"); in English exactly as the command lines say them.
#pragma once

#include "zav/system/message.h"

#include <QString>

// The message as the window shows it.
QString said(const zav::Message& message);

// What went wrong, as the window shows it: the library's message, or the text of any other
// failure as it stands.
QString saidof(const std::exception& error);

// The window's source text of a message: the English of its form for many, where the count it
// takes stands as %n (Qt's plural placeholder); for the tests.
const char* librarysource(zav::Say id);
