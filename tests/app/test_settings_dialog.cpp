// The settings dialog: the keys of config.ini in their controls and back, the page, the reset,
// templates (also made on Windows), files it cannot use, the pickers, the hints, the preview,
// and the two ways the window opens it.

#include "BookFixtures.h"
#include "ButtonEdit.h"
#include "ElidedLabel.h"
#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "SettingsFixtures.h"
#include "config/IniFile.h"
#include "frm_Main.h"
#include "frm_Qwery.h"
#include "frm_Setting.h"
#include "list/BookSources.h"
#include "settings/HintPanel.h"
#include "settings/NamePreview.h"
#include "settings/TabFolder.h"
#include "settings/TabGeneral.h"
#include "settings/TabOther.h"
#include "settings/TabPattern.h"
#include "zip/BookArchive.h"
#include "zip/ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

namespace {

// The 23 keys of section AUTO in the order OK writes them. A template holds only the first 20,
// through SkipPresent, and leaves out PControlIndex, ChangeInfo and CheckUpdates.
const QStringList kDialogKeys = {
    "Valid",    "Rename",      "Sort",       "Convert",     "Archive",       "EndDir",      "BadDir",       "SaveLog",
    "LogFile",  "ConvertType", "ZipLevel",   "SortPattern", "NamePattern",   "TranslitDir", "TranslitName", "GenreFull",
    "LastName", "FirstName",   "MiddleName", "SkipPresent", "PControlIndex", "ChangeInfo",  "CheckUpdates"};

// Puts a whole TAppSettings into the four pages' controls without touching config.ini. Tests use
// it to start from ChangedSettings instead of the defaults the dialog opens with.
void ShowAll(TfrmSetting &dlg, const TAppSettings &s)
{
    dlg.tabGeneral->Load(s);
    dlg.tabFolder->Load(s);
    dlg.tabPattern->Load(s);
    dlg.tabOther->Load(s);
}

// A control's value as config.ini holds it.
QString ControlValue(const TfrmSetting &dlg, const QString &name)
{
    // findChild searches the dialog's whole tree by objectName. A missing control gives null,
    // every cast below fails, and the placeholder is returned.
    QWidget *w = dlg.findChild<QWidget *>(name);
    // Check boxes answer "1" or "0", as booleans stand in the file, so a row's expected value can
    // be written in the same form as its key.
    if (auto *chk = qobject_cast<QCheckBox *>(w))
        return chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Edits answer with their text as it stands, untrimmed, so the quote stripping of NamePattern
    // is visible in the compare.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    // Combo boxes answer with the visible item text. So "0x2" is expected as "rtf", and ZipLevel 3
    // as "Без сжатия".
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    // The placeholder can never equal a real value, so a renamed or missing control fails the
    // compare and names itself in the message.
    return QStringLiteral("<no control %1>").arg(name);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A failed open returns a marker instead of empty bytes, so a compare with expected content
    // cannot pass by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY and QCOMPARE record a failure against the running test and leave this helper. The
    // write is checked to take every byte.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The keys of section AUTO in file order.
QStringList AutoKeys(const QString &path)
{
    QStringList keys;
    // ReadSection gives key and value pairs in file order. Only the keys are kept, so a compare
    // shows both a missing key and a wrong order.
    for (const auto &[key, value] : TIniFile(path).ReadSection(QStringLiteral("AUTO")))
        keys << key;
    return keys;
}

// Answers the next file dialog with this path (accepting it as a user's OK would).
void AnswerFileDialog(const QString &path, std::function<void(QFileDialog *)> check = {})
{
    // The callback runs on the next modal widget shown. Each call answers exactly one dialog, so a
    // test that clicks twice registers twice.
    AnswerNextModal([=](QWidget *m) {
        auto *dlg = qobject_cast<QFileDialog *>(m);
        QVERIFY(dlg);
        if (check)
            check(dlg);
        // An empty path stands for Cancel. It tests that a rejected picker leaves fields and files
        // as they were.
        if (path.isEmpty()) {
            dlg->reject();
            return;
        }
        // selectFile fills the name field, and a save dialog adds its default suffix on accept.
        // That is how "mine" becomes "mine.orv" and "run" becomes "run.txt".
        dlg->selectFile(path);
        // Accepted from the dialog's own loop, as a click would: a direct call from here can
        // leave the loop running while the dialog is hidden.
        QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
    });
}

// Catches the box that says what could not be read, keeps its text and closes it.
class TProblemBoxWatch {
public:
    // The watch sees every widget as it is shown and acts only on the one named
    // SettingsProblemBox. The static_cast relies on that widget being a QMessageBox.
    TProblemBoxWatch()
        : m_watch([this](QWidget *w) {
              if (w->objectName() != QLatin1String("SettingsProblemBox"))
                  return;
              m_texts << static_cast<QMessageBox *>(w)->text();
              // The close is deferred with a zero timer so it runs inside the box's own loop.
              // Because the timer is tied to the box, it is dropped if the box goes away first.
              QTimer::singleShot(0, w, &QWidget::close);
          })
    {}
    // The texts are kept in the order the boxes appeared. Tests compare both how many there were
    // and what they said.
    const QStringList &Texts() const { return m_texts; }

private:
    TShowWatch m_watch;
    QStringList m_texts;
};

// moc reads raw string literals as code, so the book is written line by line.
const char kBookDescription[] = "<title-info><genre>sf_fantasy</genre>"
                                "<author><first-name>Сергей</first-name><last-name>Лукьяненко</last-name></author>"
                                "<book-title>Ночной дозор</book-title><lang>ru</lang>"
                                "<sequence name='Дозоры' number='1'/></title-info>"
                                "<publish-info><publisher>АСТ</publisher><year>1998</year></publish-info>";

}  // namespace

// Each private slot is one QtTest case, and a _data slot feeds its namesake one row at a time.
// init and cleanup run around every case and every row.
class TestSettingsDialog : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;
    // Collects the texts of error boxes. cleanup fails a test that leaves any behind, so tests
    // that expect an error check it and then Clear the list.
    QScopedPointer<TErrorBoxWatch> m_errors;

private slots:
    void init()
    {
        // A fresh set of folders for each case, so every case starts without config.ini.
        // opensWithDefaultsOnTheFirstPage relies on this.
        m_folders.reset(new TGuiTestFolders);
        m_errors.reset(new TErrorBoxWatch);
    }
    // QVERIFY2 prints the collected error texts one per line, so an unexpected box is named in the
    // failure.
    void cleanup() { QVERIFY2(m_errors->Texts().isEmpty(), qPrintable(m_errors->Texts().join(u'\n'))); }

    // Without config.ini the dialog has its fixed title and size, four tree pages with "Шаблоны"
    // third, the first page shown, default values, and no load problems.
    void opensWithDefaultsOnTheFirstPage()
    {
        TfrmSetting dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(dlg.size(), QSize(700, 453));
        QCOMPARE(dlg.TV->topLevelItemCount(), 4);
        QCOMPARE(dlg.TV->topLevelItem(2)->text(0), QStringLiteral("Шаблоны"));
        QCOMPARE(dlg.SettingPControl->currentIndex(), 0);
        QCOMPARE(dlg.TV->currentItem(), dlg.TV->topLevelItem(0));
        // SettingsFields turns settings into a string list, so a mismatch reports the differing
        // entry instead of only "not equal".
        QCOMPARE(SettingsFields(dlg.ControlSettings()), SettingsFields(DefaultAppSettings()));
        QCOMPARE(dlg.LoadProblems(), QString());
        QVERIFY(!QFile::exists(m_folders->Config()));  // opening writes nothing
    }

    // Each row writes one raw value to config.ini and names the control that must show it and how
    // ControlValue reports it. The rows cover hex, negative and out-of-list numbers.
    void everyKeyShowsInItsControl_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        // Columns: the key and the raw text written after "=", the control's objectName, and the
        // value ControlValue must return.
        QTest::newRow("Valid") << "Valid"
                               << "0"
                               << "chkValid"
                               << "0";
        QTest::newRow("Rename") << "Rename"
                                << "0"
                                << "chkRename"
                                << "0";
        // "0x0" reads as false, so numbers in hex notation are accepted for booleans.
        QTest::newRow("Sort") << "Sort"
                              << "0x0"
                              << "chkSort"
                              << "0";
        // "-1" shows the box ticked: any nonzero number counts as true, as "2" does for Archive
        // below.
        QTest::newRow("Convert") << "Convert"
                                 << "-1"
                                 << "chkConvert"
                                 << "1";
        QTest::newRow("Archive") << "Archive"
                                 << "2"
                                 << "chkPack"
                                 << "1";
        QTest::newRow("EndDir") << "EndDir"
                                << "/книги/end"
                                << "btnedEndDir"
                                << "/книги/end";
        QTest::newRow("BadDir") << "BadDir"
                                << "/книги/bad/"
                                << "btnedBadDir"
                                << "/книги/bad/";
        QTest::newRow("SaveLog") << "SaveLog"
                                 << "1"
                                 << "chkSaveLog"
                                 << "1";
        QTest::newRow("LogFile") << "LogFile"
                                 << "/var/tmp/l.txt"
                                 << "btnedLogFile"
                                 << "/var/tmp/l.txt";
        // "0x2" selects the rtf item, and "3" below selects epub, so list indexes also accept hex
        // notation.
        QTest::newRow("ConvertType") << "ConvertType"
                                     << "0x2"
                                     << "cbConvertType"
                                     << "rtf";
        QTest::newRow("ConvertType epub") << "ConvertType"
                                          << "3"
                                          << "cbConvertType"
                                          << "epub";
        // "-1" leaves the combo without text and, as the test checks, counts as no load problem.
        // ConvertType=7 in unusableConfig is reported instead.
        QTest::newRow("ConvertType typed") << "ConvertType"
                                           << "-1"
                                           << "cbConvertType"
                                           << "";
        QTest::newRow("ZipLevel") << "ZipLevel"
                                  << "3"
                                  << "cbZipLevel"
                                  << "Без сжатия";
        // The backslash between the two parts is kept as typed and is not turned into "/".
        QTest::newRow("SortPattern") << "SortPattern"
                                     << "Жанр\\Серия"
                                     << "btnedSort"
                                     << "Жанр\\Серия";
        // Surrounding double quotes are stripped on reading, but the blanks inside them stay: `"
        // Серия "` shows " Серия ".
        QTest::newRow("NamePattern") << "NamePattern"
                                     << "\" Серия \""
                                     << "btnedName"
                                     << " Серия ";
        QTest::newRow("TranslitDir") << "TranslitDir"
                                     << "1"
                                     << "chkTranslitDir"
                                     << "1";
        QTest::newRow("TranslitName") << "TranslitName"
                                      << "1"
                                      << "chkTranslitName"
                                      << "1";
        QTest::newRow("GenreFull") << "GenreFull"
                                   << "0"
                                   << "chkGenreFull"
                                   << "0";
        QTest::newRow("LastName") << "LastName"
                                  << "0"
                                  << "chkLast"
                                  << "0";
        QTest::newRow("FirstName") << "FirstName"
                                   << "0"
                                   << "chkFirst"
                                   << "0";
        QTest::newRow("MiddleName") << "MiddleName"
                                    << "1"
                                    << "chkMiddle"
                                    << "1";
        QTest::newRow("SkipPresent") << "SkipPresent"
                                     << "1"
                                     << "chkSkipPresent"
                                     << "1";
        QTest::newRow("ChangeInfo") << "ChangeInfo"
                                    << "0"
                                    << "chkInfoChange"
                                    << "0";
        QTest::newRow("CheckUpdates") << "CheckUpdates"
                                      << "1"
                                      << "chkCheckUpdates"
                                      << "1";
    }

    void everyKeyShowsInItsControl()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        // The key goes into "[auto]" in lower case, after an unrelated [FORM] section. So the
        // section name must match without regard to case and past another section.
        WriteAll(m_folders->Config(), ("[FORM]\nWidth=1\n[auto]\n" + key + "=" + value + "\n").toUtf8());
        TfrmSetting dlg(nullptr);
        QCOMPARE(ControlValue(dlg, control), shown);
        // Every row must load without complaint, including the hex and negative forms.
        QCOMPARE(dlg.LoadProblems(), QString());
    }

    // A full OK round trip: changed values with a pattern ending in a blank, and page 3 chosen in
    // the tree. The test then checks key order, the values read back, the stored page and the
    // untrimmed raw text.
    void okWritesTheKeysInOrder()
    {
        TfrmSetting dlg(nullptr);
        ShowAll(dlg, ChangedSettings());
        dlg.tabPattern->btnedName->setText(QStringLiteral("Номер. %tit "));
        dlg.TV->setCurrentItem(dlg.TV->topLevelItem(3));
        // Registered before exec, so the click happens once the modal loop runs. exec then returns
        // the dialog's own mrOk code.
        AnswerNextModal([](QWidget *m) { m->findChild<QPushButton *>("btnOK")->click(); });
        QCOMPARE(dlg.exec(), int(TfrmSetting::mrOk));
        QCOMPARE(AutoKeys(m_folders->Config()), kDialogKeys);
        // Reading back trims the pattern's trailing blank, so the settings equal ChangedSettings
        // even though the raw line keeps it.
        QCOMPARE(SettingsFields(ReadAppSettings(TIniFile(m_folders->Config()))),
                 SettingsFields(ChangedSettings()));  // read back trimmed
        // PControlIndex follows the tree item chosen above, here the fourth page, 3.
        QCOMPARE(TIniFile(m_folders->Config()).ReadString("AUTO", "PControlIndex", "?"), QStringLiteral("3"));
        // Texts go as they stand: a folder without its "/" and a pattern's trailing blank too.
        QCOMPARE(TIniFile(m_folders->Config()).ReadString("AUTO", "EndDir", "?"), QStringLiteral("/x/end"));
        QVERIFY(ReadAll(m_folders->Config()).contains("NamePattern=Номер. %tit \n"));
    }

    // Writing the same values again must not touch the file. The CR LF endings, the comment line
    // and the [FORM] section written before must all survive byte for byte.
    void loadThenOkKeepsTheFile()
    {
        const QByteArray before = "[FORM]\r\nWidth=640\r\n[AUTO]\r\n; mine\r\n";
        WriteAll(m_folders->Config(), before);
        WriteDialogSettings(TIniFile(m_folders->Config()), ChangedSettings(), 1);
        const QByteArray written = ReadAll(m_folders->Config());
        // WriteDialogSettings only appends, so the original bytes are still the file's prefix.
        QVERIFY(written.startsWith(before));
        TfrmSetting dlg(nullptr);
        QCOMPARE(SettingsFields(dlg.ControlSettings()), SettingsFields(ChangedSettings()));
        QCOMPARE(dlg.SettingPControl->currentIndex(), 1);
        // SaveSetting is called directly, as OK would call it, and the result must equal the bytes
        // the first write produced.
        dlg.SaveSetting();
        QCOMPARE(ReadAll(m_folders->Config()), written);
    }

    void answers_data()
    {
        // Results: OK ends with 1, while Отмена and the close box both end with 2 and write
        // nothing.
        QTest::addColumn<QString>("answer");  // a button's name, or "close" for the close box
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK") << "btnOK" << 1 << true;
        QTest::newRow("Отмена") << "btnCancel" << 2 << false;
        QTest::newRow("close box") << "close" << 2 << false;
    }

    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(bool, written);
        TfrmSetting dlg(nullptr);
        // Sort is unticked so a written file differs from the defaults. A missing or default Sort
        // would read true at the last check.
        dlg.tabGeneral->chkSort->setChecked(false);
        AnswerNextModal([&](QWidget *m) {
            // Enter and Escape first: neither closes the dialog.
            for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(m, Qt::Key(key));
            QVERIFY(m->isVisible());
            if (answer == "close")
                m->close();
            else
                m->findChild<QPushButton *>(answer)->click();
        });
        QCOMPARE(dlg.exec(), result);
        QCOMPARE(QFile::exists(m_folders->Config()), written);
        if (written)
            QVERIFY(!TIniFile(m_folders->Config()).ReadBool("AUTO", "Sort", true));
    }

    void refusedWriteStillClosesWithOk()
    {
        // A folder at config.ini's path can be neither read nor written, which drives both the
        // load problem and the write error.
        QVERIFY(QDir().mkpath(m_folders->Config()));
        TProblemBoxWatch box;
        TfrmSetting dlg(nullptr);
        dlg.show();
        // Showing the dialog brings up the problem box first. QTRY_COMPARE waits for it, since the
        // watch closes it on a deferred timer.
        QTRY_COMPARE(box.Texts().size(), 1);  // the folder in the file's place is said first
        dlg.btnOK->click();
        // A refused write still ends the dialog with mrOk and hides it. The failure is reported
        // once, with the exact message checked next.
        QCOMPARE(dlg.result(), int(TfrmSetting::mrOk));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_errors->Texts(), QStringList{"Unable to write to " + m_folders->Config() + "."});
        // Cleared so cleanup does not count the expected error box as a failure.
        m_errors->Clear();
    }

    void pageFollowsTheTreeAndIsStored()
    {
        {
            TfrmSetting dlg(nullptr);
            // The link works both ways: the third tree item shows tabPattern, and setting the
            // stack to page 1 moves the tree's current item to match.
            dlg.TV->setCurrentItem(dlg.TV->topLevelItem(2));
            QCOMPARE(dlg.SettingPControl->currentWidget(), dlg.tabPattern);
            dlg.SettingPControl->setCurrentIndex(1);
            QCOMPARE(dlg.TV->currentItem(), dlg.TV->topLevelItem(1));
            dlg.TV->setCurrentItem(dlg.TV->topLevelItem(2));
            dlg.btnOK->click();
            QCOMPARE(dlg.result(), int(TfrmSetting::mrOk));
        }
        // After OK the stored page is 2, the last one chosen in the tree, and a new dialog opens
        // on that page with the tree in step.
        QCOMPARE(TIniFile(m_folders->Config()).ReadInteger("AUTO", "PControlIndex", -1), 2);
        TfrmSetting again(nullptr);
        QCOMPARE(again.SettingPControl->currentIndex(), 2);
        QCOMPARE(again.TV->currentItem(), again.TV->topLevelItem(2));
    }

    // What config.ini holds that the dialog cannot use gives defaults, is said, and stays in
    // the file until OK.
    void unusableConfig_data()
    {
        // An empty byte array stands for a folder at config.ini's path. Any other value is written
        // as the file's content.
        QTest::addColumn<QByteArray>("bytes");  // empty: a folder in the file's place
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("page");
        QTest::newRow("folder") << QByteArray() << QStringList{"Не удалось открыть"} << 0;
        // The length 16 is given because the bytes hold zeros, which would otherwise end the
        // literal early.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                << QStringList{"это не файл настроек"} << 0;
        // Keys before any section header make the text not a settings file, even though each line
        // has the key=value form.
        QTest::newRow("text without sections")
            << QByteArray("Valid=0\nhello\n") << QStringList{"это не файл настроек"} << 0;
        // Each bad value gives its own line. PControlIndex=4 is past the fourth page, so page 0 is
        // shown. Sort=0 is still taken, since only the bad keys fall back to defaults.
        QTest::newRow("values out of range")
            << QByteArray("[AUTO]\nConvertType=7\nZipLevel=-2\nValid=yes\nSort=0\nPControlIndex=4\n")
            << QStringList{"ConvertType=7: нет такого значения", "ZipLevel=-2: нет такого значения",
                           "Valid=yes: не число", "PControlIndex=4: нет такого значения"}
            << 0;
        QTest::newRow("page not a number")
            << QByteArray("[AUTO]\nPControlIndex=two\n") << QStringList{"PControlIndex=two: не число"} << 0;
    }

    void unusableConfig()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, said);
        QFETCH(int, page);
        if (bytes.isEmpty())
            QVERIFY(QDir().mkpath(m_folders->Config()));
        else
            WriteAll(m_folders->Config(), bytes);
        TProblemBoxWatch box;
        TfrmSetting dlg(nullptr);
        TAppSettings expected = DefaultAppSettings();
        // Sort=0 appears only in the out-of-range row. There the one readable value must reach its
        // control while the rest stay default.
        if (bytes.contains("Sort=0"))
            expected.Sort = false;  // what can be read is read
        QCOMPARE(SettingsFields(dlg.ControlSettings()), SettingsFields(expected));
        QCOMPARE(dlg.SettingPControl->currentIndex(), page);
        // The problem text names the file's path, and each expected line must appear in it; their
        // order is not checked.
        QVERIFY(dlg.LoadProblems().contains(m_folders->Config()));
        for (const QString &line : said)
            QVERIFY2(dlg.LoadProblems().contains(line), qPrintable(dlg.LoadProblems()));
        dlg.show();
        // The box shows the whole problem text in one box, and only once the dialog is shown.
        QTRY_COMPARE(box.Texts(), QStringList{dlg.LoadProblems()});
        dlg.btnCancel->click();
        // Cancel must leave an unusable file as it was. The folder row is skipped because ReadAll
        // of a folder only gives the unreadable marker.
        if (!bytes.isEmpty())
            QCOMPARE(ReadAll(m_folders->Config()), bytes);
    }

    void resetDeletesTheFileAtOnce()
    {
        // The file also holds [FORM] and [USER] sections. Reset deletes the whole file at once,
        // not only section AUTO, and not waiting for OK.
        WriteAll(m_folders->Config(), "[FORM]\nWidth=640\n[USER]\nSplitterA=200\n");
        WriteDialogSettings(TIniFile(m_folders->Config()), ChangedSettings(), 1);
        // UpdateSetting runs after the write. The last check expects AppSettings to still equal
        // ChangedSettings after the reset and the cancel, with the file gone.
        UpdateSetting();
        TfrmSetting dlg(nullptr);
        dlg.tabGeneral->btnReset->click();
        QVERIFY(!QFile::exists(m_folders->Config()));
        QCOMPARE(SettingsFields(dlg.ControlSettings()), SettingsFields(DefaultAppSettings()));
        // Reset changes values only. The page the dialog opened on, 1 from the written file, stays
        // shown.
        QCOMPARE(dlg.SettingPControl->currentIndex(), 1);  // the page shown stays
        dlg.btnCancel->click();
        QVERIFY(!QFile::exists(m_folders->Config()));
        QCOMPARE(SettingsFields(AppSettings), SettingsFields(ChangedSettings()));  // the program keeps its settings
    }

    void resetOfAFileThatStays()
    {
        // A folder at config.ini's path cannot be deleted. The reset then shows one error naming
        // the path, yet still puts defaults into the controls.
        QVERIFY(QDir().mkpath(m_folders->Config()));
        TProblemBoxWatch box;
        TfrmSetting dlg(nullptr);
        dlg.tabPattern->btnedSort->setText(QStringLiteral("Год"));
        dlg.tabGeneral->btnReset->click();
        QCOMPARE(m_errors->Texts().size(), 1);
        QVERIFY(m_errors->Texts().constFirst().contains(m_folders->Config()));
        m_errors->Clear();
        QCOMPARE(SettingsFields(dlg.ControlSettings()), SettingsFields(DefaultAppSettings()));
    }

    void templateSavedAndLoaded()
    {
        // Templates go to a folder of their own, so any stray write to config.ini shows in the
        // check after the save.
        const QString dir = m_folders->Path("templates/");
        QVERIFY(QDir().mkpath(dir));
        TfrmSetting dlg(nullptr);
        ShowAll(dlg, ChangedSettings());
        // The save picker is checked for its title, its filter, the orv default suffix, save mode,
        // and a start in UserDir.
        AnswerFileDialog(dir + "mine", [&](QFileDialog *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Файл настроек"));
            QCOMPARE(f->nameFilters(), QStringList{"Файл настроек(*.orv)"});
            QCOMPARE(f->defaultSuffix(), QStringLiteral("orv"));
            QCOMPARE(f->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(QDir(f->directory()).absolutePath(), QDir(UserDir).absolutePath());
        });
        dlg.tabGeneral->btnSaveSetting->click();
        const QString file = dir + "mine.orv";  // the default extension is added
        QVERIFY(QFile::exists(file));
        // A template holds the first 20 keys of kDialogKeys only: no page, no ChangeInfo, no
        // CheckUpdates.
        QCOMPARE(AutoKeys(file), kDialogKeys.mid(0, 20));
        QVERIFY(!QFile::exists(m_folders->Config()));

        // After a reset, ChangeInfo is ticked by hand. Loading the template must leave it ticked
        // and CheckUpdates at its default, because the template carries neither.
        dlg.tabGeneral->btnReset->click();
        dlg.tabGeneral->chkInfoChange->setChecked(true);
        AnswerFileDialog(file, [&](QFileDialog *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Файл настроек"));
            // The open picker's filter reads "Файлы настроек (*.orv)", which differs from the save
            // picker's "Файл настроек(*.orv)"; both strings are checked exactly.
            QCOMPARE(f->nameFilters(), QStringList{"Файлы настроек (*.orv)"});
            QCOMPARE(f->acceptMode(), QFileDialog::AcceptOpen);
        });
        dlg.tabGeneral->btnLoadSetting->click();
        TAppSettings expected = ChangedSettings();
        expected.ChangeInfo = true;  // a template never changes these two
        expected.CheckUpdates = DefaultAppSettings().CheckUpdates;
        QCOMPARE(SettingsFields(dlg.ControlSettings()), SettingsFields(expected));
        QVERIFY(!QFile::exists(m_folders->Config()));  // only OK writes config.ini
    }

    void cancelledTemplateDialogsChangeNothing()
    {
        // A changed SortPattern makes the snapshot differ from the defaults, so a cancelled load
        // that reset the values would show.
        TfrmSetting dlg(nullptr);
        dlg.tabPattern->btnedSort->setText(QStringLiteral("Год"));
        const QStringList before = SettingsFields(dlg.ControlSettings());
        AnswerFileDialog(QString());
        dlg.tabGeneral->btnLoadSetting->click();
        AnswerFileDialog(QString());
        dlg.tabGeneral->btnSaveSetting->click();
        QCOMPARE(SettingsFields(dlg.ControlSettings()), before);
        // A cancelled save must leave no .orv in UserDir, the folder the save picker starts in.
        QCOMPARE(QDir(UserDir).entryList({"*.orv"}, QDir::Files), QStringList());
    }

    // Templates made on Windows: ANSI (CP1251), UTF-16 with its mark, CR LF.
    void windowsTemplates_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One template text with CR LF endings, Cyrillic values and a Windows path, encoded three
        // ways below. The loaded result must be the same for each.
        const QString text =
            QStringLiteral("[AUTO]\r\nValid=0\r\nEndDir=D:\\Книги\\Готово\\\r\nNamePattern=Фамилия Имя. Название\r\n"
                           "ZipLevel=1\r\nChangeInfo=0\r\n");
        QStringEncoder cp1251("windows-1251");
        // WriteBom puts the byte order mark first, so the text can be told apart from an 8-bit
        // one.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("CP1251") << QByteArray(cp1251.encode(text));
        QTest::newRow("UTF-16LE") << QByteArray(utf16.encode(text));
        QTest::newRow("UTF-8 CR LF") << text.toUtf8();
    }

    void windowsTemplates()
    {
        QFETCH(QByteArray, bytes);
        const QString file = m_folders->Path("windows.orv");
        WriteAll(file, bytes);
        TfrmSetting dlg(nullptr);
        // ChangeInfo and SortPattern are changed before the load. The result shows that keys
        // missing from the template return to their defaults.
        dlg.tabGeneral->chkInfoChange->setChecked(true);
        dlg.tabPattern->btnedSort->setText(QStringLiteral("Год"));
        // The watch starts after the dialog is built, so only boxes raised by the template load
        // are counted, and there must be none.
        TProblemBoxWatch box;
        AnswerFileDialog(file);
        dlg.tabGeneral->btnLoadSetting->click();
        QCOMPARE(box.Texts(), QStringList());
        TAppSettings expected = DefaultAppSettings();
        expected.Valid = false;
        // The Windows path keeps its backslashes and trailing backslash as written; nothing is
        // converted.
        expected.EndDir = QStringLiteral("D:\\Книги\\Готово\\");
        expected.NamePattern = QStringLiteral("Фамилия Имя. Название");
        expected.ZipLevel = 1;
        QCOMPARE(SettingsFields(dlg.ControlSettings()),
                 SettingsFields(expected));  // the missing SortPattern is the default
    }

    void unusableTemplates_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // loaded tells whether the file is taken despite its problem. A picture is refused and
        // leaves the controls as they were; a file that is only incomplete or out of range is
        // loaded with defaults where needed.
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("said");
        // The length 14 is given because the bytes hold zeros that would end the literal early.
        QTest::newRow("picture") << QByteArray("GIF89a\x01\0\x01\0\0\0\0;", 14) << false << "это не файл настроек";
        QTest::newRow("no section AUTO") << QByteArray("[FORM]\nWidth=3\n") << true << "раздела [AUTO]";
        QTest::newRow("value out of range")
            << QByteArray("[AUTO]\nConvertType=9\nSort=0\n") << true << "ConvertType=9: нет такого значения";
    }

    void unusableTemplates()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loaded);
        QFETCH(QString, said);
        const QString file = m_folders->Path("bad.orv");
        WriteAll(file, bytes);
        TfrmSetting dlg(nullptr);
        // ConvertType and SortPattern are moved off their defaults. A load shows as both returning
        // to default, and a refusal as both staying.
        dlg.tabOther->cbConvertType->setCurrentIndex(1);
        dlg.tabPattern->btnedSort->setText(QStringLiteral("Год"));
        const TAppSettings before = dlg.ControlSettings();
        TProblemBoxWatch box;
        AnswerFileDialog(file);
        dlg.tabGeneral->btnLoadSetting->click();
        // Exactly one box, naming both the reason and the template's path.
        QCOMPARE(box.Texts().size(), 1);
        QVERIFY2(box.Texts().constFirst().contains(said), qPrintable(box.Texts().constFirst()));
        QVERIFY(box.Texts().constFirst().contains(file));
        const TAppSettings after = dlg.ControlSettings();
        if (!loaded) {
            QCOMPARE(SettingsFields(after), SettingsFields(before));
        } else {
            // ConvertType=9 has no item, so the default 0 replaces it. SortPattern, missing from
            // the file, also returns to default.
            QCOMPARE(after.ConvertType, 0);  // the default stands in
            QCOMPARE(after.SortPattern, DefaultAppSettings().SortPattern);
        }
    }

    void templateThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("system folder") << "/sys/";
        // An empty folder means a read-only folder made below the test folders.
        QTest::newRow("read-only folder") << "";
    }

    void templateThatCannotBeWritten()
    {
        QFETCH(QString, folder);
        if (folder.isEmpty()) {
            // Permission bits do not stop root, so for root the read-only case would write and
            // cannot be tested.
            if (::geteuid() == 0)
                QSKIP("root writes into read-only folders");
            folder = m_folders->Path("ro/");
            QVERIFY(QDir().mkpath(folder));
            // Read and search only for the owner: the folder can be listed but no file can be
            // created in it.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        TfrmSetting dlg(nullptr);
        dlg.show();
        AnswerFileDialog(folder + "orvane-test.orv");
        dlg.tabGeneral->btnSaveSetting->click();
        // The exact text of the error box names the full template path. The dialog stays open
        // after the failed save.
        QCOMPARE(m_errors->Texts(), QStringList{"Unable to write to " + folder + "orvane-test.orv."});
        m_errors->Clear();
        QVERIFY(dlg.isVisible());
        // Gives the owner write permission back on the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void logFileAndTemplateShareTheSaveDialog()
    {
        const QString dir = m_folders->Path("logs/");
        QVERIFY(QDir().mkpath(dir));
        TfrmSetting dlg(nullptr);
        // The log picker has its own title, filter and txt suffix, and takes "run" as "run.txt".
        AnswerFileDialog(dir + "run", [](QFileDialog *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Файл лога"));
            QCOMPARE(f->nameFilters(), QStringList{"Файл лога(*.txt)"});
            QCOMPARE(f->defaultSuffix(), QStringLiteral("txt"));
        });
        dlg.tabGeneral->btnedLogFile->RightButton()->click();
        QCOMPARE(dlg.tabGeneral->btnedLogFile->text(), dir + "run.txt");
        // Picking a log file only fills the field. The file is neither created nor tried for
        // writing.
        QVERIFY(!QFile::exists(dir + "run.txt"));  // neither created nor tested

        QString startsAt;
        // The template save then opens at the file last chosen for the log, which shows that both
        // pickers use one save dialog and its selection. The picker is then cancelled.
        AnswerFileDialog(QString(), [&](QFileDialog *f) { startsAt = f->selectedFiles().value(0); });
        dlg.tabGeneral->btnSaveSetting->click();
        QCOMPARE(startsAt, dir + "run.txt");
        AnswerFileDialog(QString());
        dlg.tabGeneral->btnedLogFile->RightButton()->click();
        // A cancelled log picker leaves the field as it was.
        QCOMPARE(dlg.tabGeneral->btnedLogFile->text(), dir + "run.txt");  // cancel changes nothing
    }

    void folderPickerEndsWithSlash_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("EndDir") << "btnedEndDir";
        QTest::newRow("BadDir") << "btnedBadDir";
    }

    void folderPickerEndsWithSlash()
    {
        QFETCH(QString, edit);
        // The picked folder's path has no trailing slash, so the "/" checked below is added by the
        // picker's handler.
        const QString dir = m_folders->Path("picked");
        QVERIFY(QDir().mkpath(dir));
        TfrmSetting dlg(nullptr);
        auto *field = dlg.findChild<TButtonedEdit *>(edit);
        AnswerNextModal([&](QWidget *m) {
            auto *f = qobject_cast<QFileDialog *>(m);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), QStringLiteral("Выберите каталог"));
            // Choosing a directory and accepting from the dialog's own loop, as a click on the
            // choose button would.
            f->setDirectory(dir);
            QMetaObject::invokeMethod(f, "accept", Qt::QueuedConnection);
        });
        field->RightButton()->click();
        QCOMPARE(field->text(), dir + "/");
        // A rejected folder picker leaves the field, slash included, unchanged.
        AnswerNextModal([](QWidget *m) { static_cast<QDialog *>(m)->reject(); });
        field->RightButton()->click();
        QCOMPARE(field->text(), dir + "/");
    }

    void hints_data()
    {
        // Each row is a control's objectName and the hint text it puts in the panel. Labels share
        // their field's hint, as lblPatternA and btnedName do.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("OK") << "btnOK"
                            << "Сохраняет текущие настройки и закрывает окно";
        QTest::newRow("reset") << "btnReset"
                               << "Восстанавливает настройки по умолчанию";
        QTest::newRow("check box")
            << "chkInfoChange"
            << "Информация о книге будет показываться при выборе. Если не отмечено - при нажатии на кнопку";
        QTest::newRow("inner quotes")
            << "chkGenreFull"
            << "Названия жанров будут прописаны полностью. Т.е. вместо \"sf_fantasy\" - \"Фэнтези\"";
        QTest::newRow("log file") << "btnedLogFile"
                                  << "Выбор имени файла лога";
        QTest::newRow("name label") << "lblPatternA"
                                    << "Редактирование шаблона нового имени файла";
        QTest::newRow("name field") << "btnedName"
                                    << "Редактирование шаблона нового имени файла";
        QTest::newRow("folder label") << "lblFolderB"
                                      << "Папка в которую попадают файлы не прошедшие валидацию";
        QTest::newRow("list label") << "lblOtherB"
                                    << "Уровень сжатия файлов в zip архивах";
    }

    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        TfrmSetting dlg(nullptr);
        QWidget *w = dlg.findChild<QWidget *>(control);
        QVERIFY(w);
        // Enter and Leave are sent as events straight to the control, with no real mouse, which is
        // enough to drive the hint panel.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
        QCOMPARE(dlg.pnHint->text(), hint);
        // A control without a hint leaves the panel as it is.
        QCoreApplication::sendEvent(dlg.tabOther->cbZipLevel, &enter);
        QCOMPARE(dlg.pnHint->text(), hint);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
        // Leaving the control that set the hint empties the panel.
        QCOMPARE(dlg.pnHint->text(), QString());
    }

    void helpButtonsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("button");
        // Each help button opens the page whose file name is its context number, such as btnHelpA
        // to "1014.html".
        QTest::addColumn<int>("context");
        QTest::newRow("Основное") << "btnHelpA" << 1014;
        QTest::newRow("Папки") << "btnHelpB" << 1015;
        QTest::newRow("Шаблоны") << "btnHelpC" << 1016;
        QTest::newRow("Прочие") << "btnHelpD" << 1017;
    }

    void helpButtonsOpenTheirPages()
    {
        QFETCH(QString, button);
        QFETCH(int, context);
        // The delivered help pages beside the test's program.
        QFile::link(QStringLiteral(ORVANE_BIN_DIR "/help"), HelpDir.chopped(1));
        TfrmSetting dlg(nullptr);
        dlg.findChild<QToolButton *>(button)->click();
        // The help window is found as a child of the dialog by its objectName, with a browser
        // named HelpBrowser inside.
        auto *help = dlg.findChild<QWidget *>("HelpWindow");
        QVERIFY(help);
        auto *browser = help->findChild<QTextBrowser *>("HelpBrowser");
        QCOMPARE(browser->source().fileName(), QString::number(context) + ".html");
        // Escape closes it.
        const QPointer<QWidget> open(help);
        QTest::keyClick(browser, Qt::Key_Escape);
        QTRY_VERIFY(!open);
    }

    // A long path in a folder or file field shows its start, where the folders are told apart;
    // the whole path is the field's tooltip, also as it is typed.
    void pathFieldsShowTheirStart()
    {
        // Paths longer than the fields' width, so only the start can show.
        const QString end =
            QStringLiteral("/home/пользователь/Книги/Очень длинная папка для обработанных книг/2024/end/");
        const QString log = QStringLiteral("/home/пользователь/Книги/Журналы обработки книг за этот год/log.txt");
        TIniFile(m_folders->Config()).WriteString("AUTO", "EndDir", end);
        TIniFile(m_folders->Config()).WriteString("AUTO", "LogFile", log);
        TfrmSetting dlg(nullptr);
        dlg.show();
        // Checked after the window is exposed, so the cursor position reflects what the shown
        // field keeps, not only what loading set.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (TButtonedEdit *field : {dlg.tabFolder->btnedEndDir, dlg.tabGeneral->btnedLogFile}) {
            // Cursor at 0 keeps the start of the path in view. The tooltip repeats the whole text.
            QCOMPARE(field->cursorPosition(), 0);
            QCOMPARE(field->toolTip(), field->text());
        }
        QCOMPARE(dlg.tabFolder->btnedEndDir->text(), end);
        // The tooltip follows text set later, not only text loaded at open.
        dlg.tabFolder->btnedBadDir->setText(QStringLiteral("/x/bad/"));
        QCOMPARE(dlg.tabFolder->btnedBadDir->toolTip(), QStringLiteral("/x/bad/"));
    }

    void previewFollowsTheSettings()
    {
        TfrmSetting dlg(nullptr);
        TNamePreview *p = dlg.tabPattern->Preview;
        // With no book chosen, the preview uses its built-in sample book. These tooltips are its
        // file and folder under the default patterns.
        QCOMPARE(p->lblName->toolTip(), QStringLiteral("Файл: Чехов Антон - Дама с собачкой.fb2"));
        QCOMPARE(p->lblFolder->toolTip(), QStringLiteral("Папка: Ч/Чехов Антон/"));
        dlg.tabPattern->btnedName->setText(QStringLiteral("Название (Год)"));
        // A new name pattern is applied at once: "Название (Год)" gives "Дама с собачкой
        // (2015).fb2".
        QCOMPARE(p->lblName->toolTip(), QStringLiteral("Файл: Дама с собачкой (2015).fb2"));
        dlg.tabPattern->btnedSort->setText(QStringLiteral("Жанр\\Серия"));
        dlg.tabPattern->chkGenreFull->setChecked(false);
        // With the short genre form, the folder uses the code prose_classic. Ticking TranslitDir
        // then transliterates only the folder part.
        QCOMPARE(p->lblFolder->toolTip(), QStringLiteral("Папка: prose_classic/Рассказы/"));
        dlg.tabPattern->chkTranslitDir->setChecked(true);
        QCOMPARE(p->lblFolder->toolTip(), QStringLiteral("Папка: prose_classic/Rasskazy/"));
        dlg.tabGeneral->chkConvert->setChecked(true);
        dlg.tabGeneral->chkPack->setChecked(true);
        dlg.tabOther->cbConvertType->setCurrentIndex(1);
        // Converting to the second type and packing gives both extensions, ".html.zip", with the
        // html before zip.
        QCOMPARE(p->lblName->toolTip(), QStringLiteral("Файл: Дама с собачкой (2015).html.zip"));
        dlg.tabGeneral->chkRename->setChecked(false);
        dlg.tabGeneral->chkSort->setChecked(false);
        // With renaming and sorting off, the name falls back to "book" and the folder to a
        // description instead of a path.
        QCOMPARE(p->lblName->toolTip(), QStringLiteral("Файл: book.html.zip"));
        QCOMPARE(p->lblFolder->toolTip(), QStringLiteral("Папка: папка для обработанных файлов"));
    }

    void previewOfTheSelectedBook_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("packed");
        QTest::newRow("book") << true << false;
        QTest::newRow("archive entry") << true << true;
        QTest::newRow("not a book") << false << false;
    }

    void previewOfTheSelectedBook()
    {
        QFETCH(bool, readable);
        QFETCH(bool, packed);
        QTemporaryDir books;
        // An unreadable fixture is only an opening tag, so the preview must report it and keep
        // showing the sample.
        const QString path = WriteFixture(
            books, "dozor.fb2", readable ? Fb2BookWithDescription(kBookDescription) : QByteArray("<FictionBook>"));
        TListEntry entry;
        entry.FileName = "dozor.fb2";
        entry.FileDir = books.path() + "/";
        if (packed) {
            TZipArchive zip;
            // The archive is made at books/dozor.zip from the fixture. The plain file is then
            // removed, so the preview can read the book only from inside the archive.
            BookArchive(zip, books.filePath("dozor"), path);
            QVERIFY(QFile::remove(path));
            // BookSourceRows lists the archive's entries. Exactly one row is expected, and it
            // replaces the plain-file entry.
            const QList<TListEntry> rows = BookSourceRows(books.filePath("dozor.zip"));
            QCOMPARE(rows.size(), 1);
            entry = rows.constFirst();
        }
        TfrmSetting dlg(nullptr);
        TNamePreview *p = dlg.tabPattern->Preview;
        QSignalSpy read(p, &TNamePreview::BookRead);
        // SetPreviewBook starts reading in the background. Busy is true right after the call and
        // false once BookRead arrives, which is awaited for up to five seconds.
        dlg.SetPreviewBook(entry);
        QVERIFY(p->Busy());
        QVERIFY(read.wait(5000));
        QVERIFY(!p->Busy());
        if (readable) {
            // Names come from the book's description: author and title for the file, the author's
            // first letter and name for the folder. The book label shows the entry's file name
            // even for the archive row.
            QCOMPARE(p->lblName->toolTip(), QStringLiteral("Файл: Лукьяненко Сергей - Ночной дозор.fb2"));
            QCOMPARE(p->lblFolder->toolTip(), QStringLiteral("Папка: Л/Лукьяненко Сергей/"));
            QCOMPARE(p->lblBook->toolTip(), QStringLiteral("Книга: dozor.fb2"));
        } else {
            QCOMPARE(p->lblName->toolTip(), QStringLiteral("Файл: Чехов Антон - Дама с собачкой.fb2"));
            // An unreadable book leaves the sample preview in place and says so on the book label.
            QVERIFY(p->lblBook->toolTip().contains(QStringLiteral("не читается")));
        }
    }

    // The settings command and the query's "Настроить" both open the dialog; OK reloads
    // AppSettings, and "Настроить" starts no run.
    void windowOpensTheDialog_data()
    {
        QTest::addColumn<bool>("fromQuery");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Настройки, OK") << false << "btnOK";
        QTest::newRow("Настройки, Отмена") << false << "btnCancel";
        QTest::newRow("Настроить, OK") << true << "btnOK";
        QTest::newRow("Настроить, Отмена") << true << "btnCancel";
    }

    void windowOpensTheDialog()
    {
        QFETCH(bool, fromQuery);
        QFETCH(QString, answer);
        // A real main window. The dialog must open with it as parent and be gone again after its
        // answer.
        TorvMain w;
        // The default Sort is true, so Sort being false at the end proves the OK result reached
        // AppSettings.
        QVERIFY(AppSettings.Sort);
        bool opened = false;
        // Answers the settings dialog wherever the chain opens it: it checks the parent, changes
        // Sort and NamePattern, then clicks the row's button.
        const auto settings = [&](QWidget *m) {
            auto *dlg = qobject_cast<TfrmSetting *>(m);
            QVERIFY(dlg);
            opened = true;
            QCOMPARE(dlg->parentWidget(), &w);
            dlg->tabGeneral->chkSort->setChecked(false);
            dlg->tabPattern->btnedName->setText(QStringLiteral("Название"));
            dlg->findChild<QPushButton *>(answer)->click();
        };
        if (fromQuery) {
            // The list is empty: the box that says so comes first, and its "Настроить" leads on.
            AnswerNextModal([&](QWidget *box) {
                QCOMPARE(box->objectName(), QStringLiteral("NothingTickedBox"));
                AnswerNextModal([&](QWidget *m) {
                    auto *q = qobject_cast<TfrmQwery *>(m);
                    QVERIFY(q);
                    AnswerNextModal(settings);
                    q->btnSets->click();
                });
                box->findChild<QPushButton *>(QStringLiteral("btnSets"))->click();
            });
            // The run command, with nothing ticked, starts the chain that ends in the settings
            // dialog.
            w.mmRun->trigger();
        } else {
            AnswerNextModal(settings);
            w.mmSetting->trigger();
        }
        QVERIFY(opened);
        const bool ok = answer == "btnOK";
        // Only OK reloads AppSettings. After Отмена, Sort stays true and the pattern stays the
        // default.
        QCOMPARE(AppSettings.Sort, !ok);
        QCOMPARE(AppSettings.NamePattern, ok ? QStringLiteral("Название") : DefaultAppSettings().NamePattern);
        // No TfrmSetting is left under the main window: the dialog is destroyed once it closes.
        QVERIFY(!w.findChild<TfrmSetting *>());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
