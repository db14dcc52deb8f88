#include "korvel/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

Language spoken = Language::English;

} // namespace

std::optional<Language> languagenamed(const QString& name) {
    if (name == "ru") {
        return Language::Russian;
    }
    if (name == "en") {
        return Language::English;
    }
    return std::nullopt;
}

Language userlanguage() {
    // The first of the user's languages decides: a Russian desktop with English as a fallback
    // speaks Russian, an English one with Russian beside it English.
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith("ru") ? Language::Russian
                                                                      : Language::English;
}

Language spokenlanguage() {
    return spoken;
}

QLocale numberlocale() {
    return QLocale(spoken == Language::Russian ? QLocale::Russian : QLocale::English);
}

QString linenumber(long long number) {
    return spoken == Language::Russian ? numberlocale().toString(static_cast<qlonglong>(number))
                                       : QString::number(number);
}

void speak(Language language) {
    spoken = language;
    if (language != Language::Russian) {
        return;
    }
    // The catalogues are resources of a static library: named here, they are linked in.
    Q_INIT_RESOURCE(translations);
    for (const char* catalogue : {":/translations/korvel_ru.qm", ":/translations/qtbase_ru.qm"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString(catalogue))) {
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    }
}
