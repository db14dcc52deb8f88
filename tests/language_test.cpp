// The window in the language of the desktop, chosen as korvel's main() chooses it: Russian under
// LANG=ru_RU.UTF-8, English under LANG=C.UTF-8 (ctest runs this suite once with each, on a virtual
// X server; scripts/windows.sh under Wine). In both, every control's text fits its place in the
// fixed layout; in Russian the controls are found by their Russian names, Browse, Save and Save all
// run through the shipped script, and every line on the list is in Russian.
#include "korvel/language.h"
#include "korvel/librarytexts.h"
#include "korvel/startoptions.h"
#include "korvel/updown.h"
#include "recordings.h"
#include "testfiles.h"
#include "windowdriver.h"
#include "zav/audio/recordingpart.h"
#include "zav/format/diskheader.h"
#include "zav/format/systemtexts.h"
#include "zav/format/wavescan.h"
#include "zav/system/ioerror.h"
#include "zav/write/diskprep.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

class LanguageTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempDir> dir;
    std::filesystem::path program;
    bool russian = false;

    // The control a screen reader names so.
    template <typename T> T* named(const QString& name) const {
        for (T* control : form->findChildren<T*>()) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
            if (node != nullptr && node->text(QAccessible::Name).remove('&') == name) {
                return control;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        speak(start_arguments(QCoreApplication::arguments()).language.value_or(userlanguage()));
        // The runner says which language the desktop's is (under Wine, LANG reaches Wine alone).
        russian = qgetenv("KORVEL_EXPECTED_LANGUAGE") == "ru";
        QCOMPARE(spokenlanguage(), russian ? Language::Russian : Language::English);
        dir = std::make_unique<testing_support::TempDir>();
        program = dir->path() / "program";
        std::filesystem::create_directory(program);
        const std::filesystem::path bin = KORVEL_BIN_DIR;
        std::filesystem::copy_file(bin / "conv.bat", program / "conv.bat");
        const std::string zavsplit = testing_support::programfile("zavsplit");
        std::filesystem::copy_file(bin / zavsplit, program / zavsplit);
        testing_support::noisewave(dir->path() / "three.wav", 2 * 819200 + 12345, 11025);
        openwindow(program);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private:
    // No two visible controls overlap, none leaves the window, and each button's text (and each
    // label's) fits its width, the mnemonic's mark aside.
    void checkplaces() {
        QList<QWidget*> controls;
        for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()) {
                controls << control;
            }
        }
        for (QWidget* control : controls) {
            const QRect place = control->geometry();
            QVERIFY2(form->rect().contains(place), qPrintable(control->objectName()));
            for (QWidget* other : controls) {
                // The seed layout lets the info box and Save share a column of pixels.
                const QRect shared = place.intersected(other->geometry());
                QVERIFY2(other == control || shared.width() <= 1,
                         qPrintable(control->objectName() + " and " + other->objectName()));
            }
            const QString clipped = testing_support::clippedtext(control);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        }
    }

private slots:
    // Every text fits its control's place, for one recording and for an album.
    void everyTextFitsItsPlace() {
        if (QFontDatabase::families().isEmpty()) {
            QSKIP("no fonts: Qt's offscreen platform on Windows reads only its own font folder");
        }
        browse(dir->path() / "three.wav");
        checkplaces();
        // An album shows its list and buttons below: they fit as well.
        std::filesystem::copy_file(dir->path() / "three.wav", dir->path() / "again.wav",
                                   std::filesystem::copy_options::overwrite_existing);
        form->openrecordings({testing_support::qpath(dir->path() / "three.wav"),
                              testing_support::qpath(dir->path() / "again.wav")});
        QTRY_COMPARE(form->findChild<QTreeWidget*>("albumList")->topLevelItem(1)->text(3),
                     QString("3"));
        checkplaces();
        if (const QByteArray shot = qgetenv("KORVEL_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(form->grab().save(QString::fromLocal8Bit(shot)));
        }
        form->openrecordings({testing_support::qpath(dir->path() / "three.wav")});
    }

    // Browse, Save and Save all through the shipped script, the controls found by their names in
    // the window's language; every line of the list in that language.
    void browseSaveAndSaveAllSpeakTheLanguage() {
        const auto name = [this](const char* english, const char* translated) {
            return QString::fromUtf8(russian ? translated : english);
        };
        auto* source = named<QLineEdit>(name("Source wave:", "Исходный файл:"));
        QVERIFY(source != nullptr);
        QCOMPARE(source->objectName(), QString("sourceField"));
        browse(dir->path() / "three.wav");
        QCOMPARE(lastmessage(), name("Total size: 3 ZAV-disks", "Всего ZAV-дисков: 3"));
        auto* save = named<QPushButton>(name("Save", "Запись"));
        QVERIFY(save != nullptr);
        save->click();
        QTRY_VERIFY_WITH_TIMEOUT(lastmessage().startsWith(name("Result in ", "Результат в ")),
                                 20000);
        QVERIFY(messages().contains(name("Ok, converted!", "Готово, преобразовано!")));
        named<QPushButton>(name("Save all", "Записать все"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(lastmessage().startsWith(name("Result in ", "Результат в ")),
                                 60000);
        QVERIFY2(messages().contains(name("3 disks converted", "Преобразовано 3 диска")),
                 qPrintable(messages().join('\n')));
    }

    // The lines the library makes, as it makes them, each in the window's language: in English
    // exactly as the command lines say them, in Russian through the catalogue with Russian
    // plurals and number forms.
    void everyLibraryLineHasItsTranslation() {
        zav::DiskPrep prep;
        const auto three = prep.loadwave(dir->path() / "three.wav");
        QCOMPARE(int(three.outcome), int(zav::DiskPrep::Outcome::Accepted));
        zav::audioimport::LevelReport level;
        level.gain = 4;
        level.wantedgain = 8;
        level.clipped = 1234;
        level.limited = 1;
        level.limitedgain = 0.6;
        level.samples = 100000;
        level.targetlufs = -16;
        level.measuredlufs = -28;
        zav::Message refusal{zav::Say::IncorrectWave};
        const auto silence = dir->path() / "silence.wav";
        testing_support::writebytes(
            silence, testing_support::makewave(testing_support::Bytes(11025, 128), 11025));
        zav::PartRequest outside;
        outside.start = 30;
        QVERIFY(!zav::choosepart(silence, outside, refusal));
        std::vector<zav::Message> lines = zav::reportlines(three.scan);
        lines.push_back(refusal);
        zav::PartRequest quiet;
        quiet.trimsilence = -48;
        QVERIFY(!zav::choosepart(silence, quiet, refusal));
        lines.push_back(refusal);
        for (const zav::Message& line : level.lines()) {
            lines.push_back(line);
        }
        lines.push_back(*level.loudnessline());
        for (const int disks : {1, 2, 5, 21}) {
            lines.push_back(zav::fittedline(disks, 9377));
        }
        for (const zav::Message& line : zav::carriedlines({"Кино", "TIME: ♪", "11025"})) {
            lines.push_back(line);
        }
        lines.push_back(
            zav::IoError(zav::Say::CannotOpen, silence, "No such file or directory").message());
        lines.push_back(
            zav::IoError(zav::Say::CannotRead, silence, zav::Say::FileEndedEarly).message());
        lines.push_back({zav::Say::IncorrectWave});
        zav::audioimport::Source source;
        source.rate = 44100;
        source.channels = 2;
        source.format = "16-bit FLAC";
        lines.push_back(zav::audioimport::conversiontext(source, 11025));
        // Messages inside another: a set's gaps, its length.
        lines.push_back({zav::Say::SetNotWhole,
                         {zav::Messages{{{zav::Say::DiskMissing, {zav::Number{2}, zav::Number{3}}},
                                         {zav::Say::HalfMissing,
                                          {zav::Number{3}, zav::Number{3}, zav::Number{2}}}}}}});
        lines.push_back(
            {zav::Say::SetWhole,
             {zav::Messages{{{zav::Say::SetLength,
                              {zav::Count{3}, zav::Text{"02:29"}, zav::Number{11025}}}}}}});
        QStringList shown;
        for (const zav::Message& line : lines) {
            shown << said(line);
        }
        if (!russian) {
            // Exactly what the command lines say.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                QCOMPARE(shown[static_cast<qsizetype>(i)],
                         QString::fromStdString(zav::english(lines[i])));
            }
            return;
        }
        const QString path = testing_support::qpath(silence);
        // Russian numbers: a no-break space between the thousands, a decimal comma.
        const QString nb = QString(QChar(0x00A0));
        const QStringList expected = {
            "Длина записи: 1" + nb + "650" + nb + "745 байт",
            "Частота записи: 11" + nb + "025 Гц",
            "Время звучания: 02:29",
            "Всего ZAV-дисков: 3",
            "отрезок от 00:30.000 до 00:01.000 выходит за пределы " + path +
                " (длительность 00:01.000)",
            path + " — тишина ниже -48 dBFS: преобразовывать нечего",
            "для нужной громкости требуется +18,1 дБ; ограничено +12,0 дБ",
            // Russian groups the thousands from five digits on.
            "1234 отсчёта (1,23 %) обрезаны при усилении +12,0 дБ",
            "лимитер снизил 1 отсчёт (0,00 %), не более чем на 4,4 дБ",
            "Громкость -28,0 LUFS, доведена до -16,0 LUFS усилением +12,0 дБ",
            "Уложено в 1 диск на 9" + nb + "377 Гц",
            "Уложено в 2 диска на 9" + nb + "377 Гц",
            "Уложено в 5 дисков на 9" + nb + "377 Гц",
            "Уложено в 21 диск на 9" + nb + "377 Гц",
            "Название на диске: Kino",
            "Время на диске: TIME: ?",
            "Не удалось открыть " + path + ": No such file or directory",
            "Не удалось прочитать " + path + ": файл оборвался раньше срока",
            "Неверный wave-файл!",
            "Преобразовано: 44" + nb + "100 Гц, стерео, 16-bit FLAC → 11" + nb +
                "025 Гц, 8 бит, моно",
            "Набор неполный: нет диска 2 из 3; диск 3 из 3: нет половины 2",
            "Набор полный: 3 диска, 02:29 при 11" + nb + "025 Гц",
        };
        QCOMPARE(shown, expected);
    }

    // Every message of the library has the window's source text, the same English as the
    // command lines' (its count as %n), and, in Russian, a translation.
    void everyMessageHasBothLanguages() {
        for (std::size_t i = 0; i < zav::MESSAGE_COUNT; ++i) {
            const auto id = static_cast<zav::Say>(i);
            const char* source = librarysource(id);
            QVERIFY2(source != nullptr,
                     qPrintable(QString("message %1 has no source text").arg(i)));
            const zav::EnglishTemplate english = zav::englishtemplate(id);
            QString expected =
                QString::fromUtf8(*english.other != '\0' ? english.other : english.one);
            if (QString(source).contains("%n")) {
                // The count stands where the English names it.
                QVERIFY2(expected.contains(QRegularExpression("%[1-9]")), source);
                QString withcount = source;
                bool matched = false;
                for (int k = 1; k <= 9 && !matched; ++k) {
                    matched = QString(expected).replace(QString("%%1").arg(k), "%n") == withcount;
                }
                QVERIFY2(matched, source);
            } else {
                QCOMPARE(QString(source), expected);
            }
            if (russian && QString(source).contains(QRegularExpression("[a-z]{2}"))) {
                const int count = QString(source).contains("%n") ? 2 : -1;
                const QString translated =
                    QCoreApplication::translate("Library", source, nullptr, count);
                QVERIFY2(translated != QString(source) && !translated.isEmpty(),
                         qPrintable(QString(source) + " -> " + translated));
            }
        }
    }

    // Qt's own texts (the file dialog, the error box's buttons) follow the window's language.
    void qtsOwnTextsFollow() {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QString::fromUtf8(russian ? "Отмена" : "Cancel"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 QString::fromUtf8(russian ? "&Имя файла:" : "File &name:"));
        if (const QByteArray shot = qgetenv("KORVEL_DIALOG_SCREENSHOT"); !shot.isEmpty()) {
            choosesound([&shot](QDialog& dialog) {
                QVERIFY(dialog.grab().save(QString::fromLocal8Bit(shot)));
            });
        }
    }

    // --language chooses over the desktop's language, either way; it is no recording to open.
    void theLanguageOptionChoosesEitherWay() {
        QCOMPARE(start_arguments({"korvel", "--language", "en", "song.wav"}).language,
                 std::optional(Language::English));
        QCOMPARE(start_arguments({"korvel", "--language=ru"}).language,
                 std::optional(Language::Russian));
        QCOMPARE(start_arguments({"korvel", "--language", "de"}).language, std::nullopt);
        QCOMPARE(start_arguments({"korvel", "--", "--language", "ru"}).language, std::nullopt);
        QCOMPARE(start_arguments({"korvel", "song.wav"}).language, std::nullopt);
        const StartArguments given =
            start_arguments({"korvel", "--language", "ru", "--language=en", "song.wav"});
        QCOMPARE(given.files, QStringList{"song.wav"});
        QCOMPARE(given.unknown, QStringList());
    }

    void cleanupTestCase() { form.reset(); }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
