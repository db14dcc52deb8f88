// The language the window speaks: Russian where the user's interface language is Russian (the
// locale's LANGUAGE, LC_ALL, LC_MESSAGES or LANG on Linux, the user's interface language on
// Windows), English otherwise, or the one asked for with --language ru or --language en. Qt's
// own texts (the file dialog, the error box's buttons) follow.
#pragma once

#include <QLocale>
#include <QStringList>

#include <optional>

enum class Language { English, Russian };

// The language a name given to --language stands for ("ru", "en"); nothing for one korvel does
// not speak.
std::optional<Language> languagenamed(const QString& name);

// The language of the user's interface.
Language userlanguage();

// Makes the application speak language: its translations and Qt's, embedded in the program,
// installed; English needs none.
void speak(Language language);

// The language speak() made the application speak: English until then.
Language spokenlanguage();

// How numbers are written in that language: "11,025" in English, "11 025" in Russian.
QLocale numberlocale();

// A number in a line the command lines say too: as they write it ("11025") in English, in the
// language's own way ("11 025") in Russian.
QString linenumber(long long number);
