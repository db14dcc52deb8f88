/*
 * Keeps the sound settings from one start of the program to the next through QSettings, with a
 * reader and a writer that are tied together only by the key strings, so a key has to change in
 * both.
 */
#include "korvel/soundchoice.h"

#include <QSettings>

namespace {

// These names decide where the settings are stored; after a change to one of them the earlier
// settings are no longer found and the defaults apply.
constexpr const char* ORGANISATION = "korvel";
constexpr const char* APPLICATION = "korvel";
constexpr const char* GROUP = "sound";

} // namespace

SoundChoice remembered_sound() {
    QSettings settings(ORGANISATION, APPLICATION);
    settings.beginGroup(GROUP);
    SoundChoice choice;
    // The stored key is spelled differently from the field; the writer uses the same spelling.
    choice.level.normalize = settings.value("normalise", false).toBool();
    choice.level.gaindb = settings.value("gain", 0.0).toDouble();
    // An absent key means that no loudness is chosen, which a default number could not express.
    if (settings.contains("loudness")) {
        choice.level.loudness = settings.value("loudness").toDouble();
    }
    choice.sound.highpass = settings.value("highpass", 0).toInt();
    choice.sound.compress = settings.value("compress", false).toBool();
    choice.sound.noiseshape = settings.value("noiseshape", false).toBool();
    choice.sound.fade = settings.value("fade", zav::audioimport::DEFAULT_FADE_MS).toInt();
    choice.dither = settings.value("dither", true).toBool();
    choice.albumloudness = settings.value("albumloudness", false).toBool();
    choice.fill = settings.value("fill", false).toBool();
    return choice;
}

void remember_sound(const SoundChoice& choice) {
    QSettings settings(ORGANISATION, APPLICATION);
    settings.beginGroup(GROUP);
    settings.setValue("normalise", choice.level.normalize);
    settings.setValue("gain", choice.level.gaindb);
    if (choice.level.loudness) {
        settings.setValue("loudness", *choice.level.loudness);
    } else {
        // Without the removal, a loudness stored earlier, say -16, would come back at the next
        // read although none is chosen now.
        settings.remove("loudness");
    }
    settings.setValue("highpass", choice.sound.highpass);
    settings.setValue("compress", choice.sound.compress);
    settings.setValue("noiseshape", choice.sound.noiseshape);
    settings.setValue("fade", choice.sound.fade);
    settings.setValue("dither", choice.dither);
    settings.setValue("albumloudness", choice.albumloudness);
    settings.setValue("fill", choice.fill);
}
