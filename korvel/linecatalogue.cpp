/*
 * Translates finished English lines by recognising them. Each text in PATTERNS becomes a regular
 * expression, built once on first use; shownline() tries them in order, has Qt translate the first
 * one that matches and puts the captured pieces into the translation through fillin(). A line that
 * matches none is shown as it came and remembered for uncatalogued(). The order of PATTERNS
 * matters, because a general pattern placed early would take the lines of a more exact one.
 */
#include "korvel/linecatalogue.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace {

// Must equal the literal in the macros below, since Qt looks a translation up by context and
// source text together.
constexpr const char* CONTEXT = "ListLines";

// Each line's pattern: %1, %2... stand for any text (a number, a time, a file), %n for a count
// that chooses the plural form of the translation.
constexpr const char* PATTERNS[] = {
    // The scan of a wave.
    QT_TRANSLATE_NOOP("ListLines", "Wave length: %1 bytes"),
    QT_TRANSLATE_NOOP("ListLines", "Wave rate: %1 Hz"),
    QT_TRANSLATE_NOOP("ListLines", "Wave time: %1"),
    QT_TRANSLATE_NOOP("ListLines", "Total size: %1 ZAV-disks"),
    QT_TRANSLATE_NOOP("ListLines", "Incorrect wave file!"),
    QT_TRANSLATE_NOOP("ListLines", "Error reading file!"),
    QT_TRANSLATE_NOOP("ListLines", "%1: its header announces %2 sample bytes, %3 more than the "
                                   "file holds; the disks hold the %4 there are"),
    // The import and its sound.
    QT_TRANSLATE_NOOP("ListLines", "Converted from %1 Hz mono %2 to %3 Hz 8-bit mono"),
    QT_TRANSLATE_NOOP("ListLines", "Converted from %1 Hz stereo %2 to %3 Hz 8-bit mono"),
    QT_TRANSLATE_NOOP("ListLines", "Converted from %1 to %2 Hz 8-bit mono"),
    QT_TRANSLATE_NOOP("ListLines", "%1: the level is not changed: the import cannot read this "
                                   "wave's format, so its samples are taken as they stand"),
    QT_TRANSLATE_NOOP("ListLines", "Loudness %1 LUFS, brought to %2 LUFS with %3 dB"),
    QT_TRANSLATE_NOOP("ListLines",
                      "the loudness cannot be measured (silence): the level is not changed"),
    QT_TRANSLATE_NOOP("ListLines", "reaching the loudness needs %1 dB; held at %2 dB"),
    QT_TRANSLATE_NOOP("ListLines", "normalising needs %1 dB; held at %2 dB"),
    QT_TRANSLATE_NOOP("ListLines", "1 sample (%1 %) clipped at %2 dB"),
    QT_TRANSLATE_N_NOOP("ListLines", "%n samples (%1 %) clipped at %2 dB"),
    QT_TRANSLATE_NOOP("ListLines", "the limiter lowered 1 sample (%1 %)"),
    QT_TRANSLATE_N_NOOP("ListLines", "the limiter lowered %n samples (%1 %)"),
    // The part of a recording.
    QT_TRANSLATE_NOOP("ListLines", "Left out %1 of silence at the start, %2 at the end"),
    QT_TRANSLATE_NOOP("ListLines", "Fitted into 1 disk at %1 Hz"),
    QT_TRANSLATE_N_NOOP("ListLines", "Fitted into %n disks at %1 Hz"),
    QT_TRANSLATE_NOOP("ListLines", "the range %1 to %2 is not within %3, which lasts %4"),
    QT_TRANSLATE_NOOP("ListLines", "the range %1 to %2 of %3, which lasts %4, is empty"),
    QT_TRANSLATE_NOOP("ListLines", "%1 does not fit into 1 disk: at %2 Hz it needs %3"),
    QT_TRANSLATE_N_NOOP("ListLines", "%1 does not fit into %n disks: at %2 Hz it needs %3"),
    QT_TRANSLATE_NOOP("ListLines", "%1 is silence below %2 dBFS: nothing is left to convert"),
    // A recording that decodes only in part (a length it cannot have first: it holds " of ").
    QT_TRANSLATE_NOOP("ListLines", "%1: the recording is damaged: unreadable data after %2, short "
                                   "of a length no file of its size can hold"),
    QT_TRANSLATE_NOOP("ListLines", "%1: the recording is damaged: it ends after %2, short of a "
                                   "length no file of its size can hold"),
    QT_TRANSLATE_NOOP("ListLines",
                      "%1: the recording is damaged: it ends inside the header of its samples"),
    QT_TRANSLATE_NOOP("ListLines", "%1: the recording is damaged: unreadable data after %2 of %3"),
    QT_TRANSLATE_NOOP("ListLines", "%1: the recording is damaged: unreadable data after %2"),
    QT_TRANSLATE_NOOP("ListLines", "%1: the recording is damaged: it ends after %2 of %3"),
    // What the system refused (its reason as it gives it), for the error box.
    QT_TRANSLATE_NOOP("ListLines", "Cannot open %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot read the folder %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot read %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot write %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot create folder %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot create a temporary folder in %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot create a temporary file in %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot create a new file beside %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot create %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot split %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot copy the converter script to %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot copy the converter script %1: it is missing from the "
                                   "installation"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot copy the converter script %1: %2"),
    QT_TRANSLATE_NOOP("ListLines", "Cannot find a work folder: neither XDG_DATA_HOME nor HOME "
                                   "names an absolute folder"),
    // Playing.
    QT_TRANSLATE_NOOP("ListLines", "no sound device (%1)"),
    QT_TRANSLATE_NOOP("ListLines", "the sound device does not play %1 Hz (%2)"),
    QT_TRANSLATE_NOOP("ListLines", "the sound device does not play %1 Hz"),
    // The disk header.
    QT_TRANSLATE_NOOP("ListLines", "Track name on the disk: %1"),
    QT_TRANSLATE_NOOP("ListLines", "Time on the disk: %1"),
};

// english is the catalogue's key and must stay exactly as in PATTERNS. numbers runs beside the
// captures: its entry i belongs to capture i + 1, as capture 0 is the whole line.
struct Pattern {
    const char* english;
    QRegularExpression expression;
    QList<int> numbers; // the placeholder of each capture: 1 for %1..., 0 for %n
};

// Compiles the expressions once and keeps them for the run. "%n samples (%1 %) clipped at %2 dB"
// gives three captures, a run of digits and two free texts, with the numbers 0, 1 and 2.
const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> made = [] {
        std::vector<Pattern> all;
        static const QRegularExpression placeholder("%([1-9n])");
        for (const char* english : PATTERNS) {
            const QString text = QString::fromUtf8(english);
            QString expression = "^";
            QList<int> numbers;
            qsizetype done = 0;
            for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
                // The fixed text is escaped because it holds characters with a meaning in an
                // expression: the brackets of "(%1 %)" would otherwise form a group and shift the
                // captures after it.
                expression +=
                    QRegularExpression::escape(text.mid(done, match.capturedStart() - done));
                const QString which = match.captured(1);
                // A free text needs at least one character and takes as few as it can, so the
                // first separator ends it: "Cannot open a: b: c" splits into "a" and "b: c". A
                // count matches digits only.
                expression += which == "n" ? "(\\d+)" : "(.+?)";
                numbers << (which == "n" ? 0 : which.toInt());
                done = match.capturedEnd();
            }
            // The "$" makes the last lazy capture run to the end of the line; without it that
            // capture would stop after one character.
            expression += QRegularExpression::escape(text.mid(done)) + "$";
            all.push_back({english, QRegularExpression(expression), numbers});
        }
        return all;
    }();
    return made;
}

QStringList& notcatalogued() {
    static QStringList lines;
    return lines;
}

// translation with each %k put as its capture, in one pass: a capture holding "%2" stays so.
QString fillin(const QString& translation, const QRegularExpressionMatch& match,
               const QList<int>& numbers) {
    QString result;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        if (translation[i] == '%' && i + 1 < translation.size() && translation[i + 1].isDigit()) {
            const int number = translation[i + 1].digitValue();
            // Finds the capture by its placeholder's number, so a translation may reorder them.
            // For the clipping line, %1 stands at index 1 in the numbers and so takes capture 2,
            // the first being the count.
            const qsizetype capture = numbers.indexOf(number);
            if (capture >= 0) {
                result += match.captured(static_cast<int>(capture) + 1);
                ++i;
                continue;
            }
        }
        // Copies plain text, and also a "%" without a digit after it or with a number the pattern
        // lacks.
        result += translation[i];
    }
    return result;
}

} // namespace

// Where no translation is found, translate() returns the English pattern itself, and filling in
// the captures gives the line in English again.
QString shownline(const std::string& line) {
    const QString text = QString::fromStdString(line);
    // The first match wins. "Cannot read the folder %1: %2" stands before "Cannot read %1: %2",
    // which would otherwise take "the folder x" for a file's name.
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.expression.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const qsizetype count = pattern.numbers.indexOf(0);
        // "12 samples (0.5 %) clipped at 3 dB" gives 12 and so the plural form for 12; -1 stands
        // for a pattern without a count.
        const int n = count >= 0 ? match.captured(static_cast<int>(count) + 1).toInt() : -1;
        // %n in the translation is Qt's: the count, written as the translation's language does.
        return fillin(QCoreApplication::translate(CONTEXT, pattern.english, nullptr, n), match,
                      pattern.numbers);
    }
    // Kept in order of arrival, and a line that comes twice is listed twice.
    notcatalogued() << text;
    return text;
}

// Hands out a copy, so lines added later do not appear in a list already taken.
QStringList uncatalogued() {
    return notcatalogued();
}
