/*
 * Checks how the program sets up its folders, finds its private temporary folder, reads and writes
 * the AUTO settings section, and finds its version string in a file. SetUpFolders and
 * UpdateSetting fill globals (AppDir, TempDir, AppSettings and more) that the slots read after
 * each call. init runs before every slot: it points the folders at this object's fresh folders and
 * deletes config.ini, so a slot reads the defaults unless it writes a file first. Settings go out
 * through WriteAppSettings or WriteDialogSettings and come back through UpdateSetting or
 * ReadAppSettings(Checked). They are then compared field by field.
 */
#include "SettingsFixtures.h"
#include "config/AppSettings.h"
#include "config/Folders.h"
#include "config/Version.h"
#include "files/Paths.h"

#include <QtTest>

#include <unistd.h>

namespace {
// Built at run time, so that this test's own file holds no version record.
QByteArray Tag() { return QByteArray("\x01Orvane") + "FileVersion="; }

// Truncate makes the text replace the whole of an earlier file; it is written as UTF-8. A failed
// open returns from this helper only.
void WriteText(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Compares the 21 fields that ChangedSettings sets, one QCOMPARE each, so a failure names the
// field. The first mismatch returns from the helper and skips the rest.
void CompareSettings(const TAppSettings &a, const TAppSettings &b)
{
    QCOMPARE(a.Valid, b.Valid);
    QCOMPARE(a.Rename, b.Rename);
    QCOMPARE(a.Sort, b.Sort);
    QCOMPARE(a.Convert, b.Convert);
    QCOMPARE(a.Archive, b.Archive);
    QCOMPARE(a.EndDir, b.EndDir);
    QCOMPARE(a.BadDir, b.BadDir);
    QCOMPARE(a.SaveLog, b.SaveLog);
    QCOMPARE(a.LogFile, b.LogFile);
    QCOMPARE(a.ConvertType, b.ConvertType);
    QCOMPARE(a.ZipLevel, b.ZipLevel);
    QCOMPARE(a.SortPattern, b.SortPattern);
    QCOMPARE(a.NamePattern, b.NamePattern);
    QCOMPARE(a.TranslitDir, b.TranslitDir);
    QCOMPARE(a.TranslitName, b.TranslitName);
    QCOMPARE(a.GenreFull, b.GenreFull);
    QCOMPARE(a.LastName, b.LastName);
    QCOMPARE(a.FirstName, b.FirstName);
    QCOMPARE(a.MiddleName, b.MiddleName);
    QCOMPARE(a.ChangeInfo, b.ChangeInfo);
    QCOMPARE(a.CheckUpdates, b.CheckUpdates);
}
}  // namespace

class TestConfig : public QObject {
    Q_OBJECT

    QTemporaryDir m_app, m_temp;
    // Built from the global AppDir, so it follows the last SetUpFolders call.
    QString ConfigPath() const { return AppDir + QStringLiteral("config.ini"); }

private slots:
    void init()
    {
        SetUpFolders(m_app.path(), m_temp.path());
        QFile::remove(ConfigPath());
    }

    void foldersEndWithSlash()
    {
        QCOMPARE(AppDir, m_app.path() + QStringLiteral("/"));
        // TempDir gains "orv/" under the given folder, while WorkDir and UtilsDir sit under
        // AppDir.
        QCOMPARE(TempDir, m_temp.path() + QStringLiteral("/orv/"));
        QCOMPARE(WorkDir, AppDir + QStringLiteral("tmp/"));
        QCOMPARE(UtilsDir, AppDir + QStringLiteral("utils/"));
        // A doubled slash collapses to one, and a temporary folder of "/" gives "/orv/". init
        // restores the real folders before the next slot.
        SetUpFolders(m_app.path() + QStringLiteral("//"), QStringLiteral("/"));
        QCOMPARE(AppDir, m_app.path() + QStringLiteral("/"));
        QCOMPARE(TempDir, QStringLiteral("/orv/"));
        QVERIFY(!QFileInfo::exists(WorkDir) && !QFileInfo::exists(UtilsDir));  // nothing is created
    }

    void trailingSlash_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("joinable");
        QTest::newRow("without") << "/data/out"
                                 << "/data/out/";
        QTest::newRow("with") << "/data/out/"
                              << "/data/out/";
        QTest::newRow("doubled") << "/data/out//"
                                 << "/data/out/";
        QTest::newRow("relative") << "out"
                                  << "out/";
        QTest::newRow("root") << "/"
                              << "/";
        // An unset folder stays empty instead of becoming "/", which would make every path joined
        // onto it start at the root.
        QTest::newRow("not set is not the root") << ""
                                                 << "";
    }
    void trailingSlash()
    {
        QFETCH(QString, folder);
        QFETCH(QString, joinable);
        QCOMPARE(WithTrailingSlash(folder), joinable);
    }

    // The shared temporary folder: our scratch folder sits in a folder of the user's own, and a
    // name someone else took (here a link to elsewhere) is not used.
    void privateTempRoot()
    {
        // The expected name is "orvane-" plus the numeric user id, directly in the given temporary
        // folder.
        const QString own = m_temp.path() + QStringLiteral("/orvane-") + QString::number(::getuid());
        QCOMPARE(PrivateTempRoot(m_temp.path()), own);
        // The group read bit and the others' read and search bits must all be clear.
        QCOMPARE(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(PrivateTempRoot(m_temp.path()), own);  // found again

        QVERIFY(QDir(own).removeRecursively());
        QTemporaryDir elsewhere;
        // A link now holds the expected name and points elsewhere. The next call must pick another
        // "orvane-" name that is a real folder, not a link.
        QVERIFY(QFile::link(elsewhere.path(), own));
        const QString other = PrivateTempRoot(m_temp.path());
        QVERIFY(other != own && other.startsWith(m_temp.path() + QStringLiteral("/orvane-")));
        QVERIFY(QFileInfo(other).isDir() && !QFileInfo(other).isSymLink());
    }

    // The user's own folder with a mode that lets others in is closed again and used, instead of
    // a new folder of a random name for every process.
    void privateTempRootWithAWrongMode()
    {
        QTemporaryDir temp;
        const QString own = temp.path() + QStringLiteral("/orvane-") + QString::number(::getuid());
        QVERIFY(QDir().mkpath(own));
        // Mode 0755: the owner's folder, but open to the group and to others.
        QVERIFY(QFile::setPermissions(own,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(PrivateTempRoot(temp.path()), own);
        QCOMPARE(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        // Only one "orvane-" entry exists afterwards: no second folder was made.
        QCOMPARE(QDir(temp.path()).entryList({QStringLiteral("orvane-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList{QFileInfo(own).fileName()});
    }

    void defaultsWithoutConfig()
    {
        // init removed config.ini, so every field takes its default; the paths derive from the app
        // folder.
        UpdateSetting();
        const TAppSettings &s = AppSettings;
        QVERIFY(s.Valid && s.Rename && s.Sort && !s.Convert && !s.Archive && !s.SaveLog);
        QCOMPARE(s.EndDir, m_app.path() + QStringLiteral("/tmp/end/"));
        QCOMPARE(s.BadDir, m_app.path() + QStringLiteral("/tmp/bad/"));
        QCOMPARE(s.LogFile, m_app.path() + QStringLiteral("/log.txt"));
        QCOMPARE(s.ConvertType, 0);
        QCOMPARE(s.ZipLevel, 0);
        QCOMPARE(s.SortPattern, QStringLiteral("Алфавит\\Автор"));
        QCOMPARE(s.NamePattern, QStringLiteral("Фамилия Имя - Название"));
        QVERIFY(!s.TranslitDir && !s.TranslitName && s.GenreFull);
        QVERIFY(s.LastName && s.FirstName && !s.MiddleName && s.ChangeInfo);
        QVERIFY(!QFileInfo::exists(ConfigPath()));  // reading creates nothing
    }

    void everyKeyIsRead()
    {
        // The file is written through a temporary TIniFile and read back by UpdateSetting from the
        // same path.
        WriteAppSettings(TIniFile(ConfigPath()), ChangedSettings());
        UpdateSetting();
        CompareSettings(AppSettings, ChangedSettings());
    }

    void missingKeyGivesDefaultNotPreviousValue()
    {
        WriteAppSettings(TIniFile(ConfigPath()), ChangedSettings());
        UpdateSetting();
        // Only a foreign section is left: every field falls back to its default.
        WriteText(ConfigPath(), QStringLiteral("[FORM]\nWidth=900\n[AUTO]\n"));
        UpdateSetting();
        CompareSettings(AppSettings, DefaultAppSettings());
    }

    void valuesAreReadByTheirTypes()
    {
        // The section and key names are lower case, and the values take several forms. Convert=2
        // and Archive=-1 read as true. Sort=0x0 reads as false. 0x2 and $3 read as 2 and 3.
        // SaveLog=true ends false, so the word does not count as true. Valid=yes ends as true, its
        // default.
        WriteText(ConfigPath(),
                  QStringLiteral("[auto]\nvalid=yes\nConvert=2\nArchive=-1\nSort=0x0\n"
                                 "ConvertType=0x2\nZipLevel=$3\nSaveLog=true\n"
                                 "NamePattern=  \"Серия Номер\"  \nEndDir=\n"));
        UpdateSetting();
        const TAppSettings &s = AppSettings;
        QVERIFY(s.Valid);
        QVERIFY(s.Convert);
        QVERIFY(s.Archive);
        QVERIFY(!s.Sort);
        QCOMPARE(s.ConvertType, 2);
        QCOMPARE(s.ZipLevel, 3);
        QVERIFY(!s.SaveLog);
        QCOMPARE(s.NamePattern, QStringLiteral("Серия Номер"));
        QCOMPARE(s.EndDir, QString());  // present but empty: not the default
    }

    void otherConfigFile()
    {
        const QString other = m_temp.filePath(QStringLiteral("other.ini"));
        WriteText(other, QStringLiteral("[AUTO]\nTranslitName=1\n"));
        // A path given to UpdateSetting reads that file. The next call without one reads the
        // missing config.ini again, so TranslitName drops back to false.
        UpdateSetting(other);
        QVERIFY(AppSettings.TranslitName);
        UpdateSetting();
        QVERIFY(!AppSettings.TranslitName);
    }

    void templateHoldsNineteenKeysInOrder()
    {
        const QString path = m_temp.filePath(QStringLiteral("t.orv"));
        QFile::remove(path);
        WriteAppSettings(TIniFile(path), ChangedSettings(), ESettingsKeys::Template);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QStringList keys;
        // mid(1) skips the "[AUTO]" line, and section takes the text before the first '='.
        for (const QString &line : lines.mid(1))
            keys << line.section(u'=', 0, 0);
        QCOMPARE(lines.first(), QStringLiteral("[AUTO]"));
        // The template keys end with SkipPresent and hold neither ChangeInfo nor CheckUpdates.
        QCOMPARE(keys, (QStringList{"Valid",     "Rename",      "Sort",        "Convert",     "Archive",
                                    "EndDir",    "BadDir",      "SaveLog",     "LogFile",     "ConvertType",
                                    "ZipLevel",  "SortPattern", "NamePattern", "TranslitDir", "TranslitName",
                                    "GenreFull", "LastName",    "FirstName",   "MiddleName",  "SkipPresent"}));
        // Read back as a template, ChangeInfo and CheckUpdates keep their defaults.
        TAppSettings expected = ChangedSettings();
        // ChangeInfo is not in the template, so reading it back gives its default, true, and not
        // the changed false.
        expected.ChangeInfo = true;
        expected.CheckUpdates = DefaultAppSettings().CheckUpdates;
        CompareSettings(ReadAppSettings(TIniFile(path), ESettingsKeys::Template), expected);
    }

    // The query dialog stores its five switches and nothing else.
    void switchesAloneAreWritten()
    {
        const QString path = m_temp.filePath(QStringLiteral("q.ini"));
        QFile::remove(path);
        // Only the listed members are written, in the order given (Sort, Archive, Valid), not in
        // field order.
        WriteAppSettings(TIniFile(path), ChangedSettings(),
                         {&TAppSettings::Sort, &TAppSettings::Archive, &TAppSettings::Valid});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"[AUTO]", "Sort=0", "Archive=1", "Valid=0"}));
    }

    void dialogWritesTheTemplateKeysThenPageThenChangeInfo()
    {
        // The 3 is stored as PControlIndex, between the template keys and ChangeInfo, as the
        // expected list shows.
        WriteDialogSettings(TIniFile(ConfigPath()), ChangedSettings(), 3);
        QStringList keys;
        // ReadSection keeps the keys in file order, which is what the comparison checks.
        for (const auto &[key, value] : TIniFile(ConfigPath()).ReadSection(kSectionAuto))
            keys << key;
        QCOMPARE(keys, (QStringList{"Valid",         "Rename",      "Sort",        "Convert",     "Archive",
                                    "EndDir",        "BadDir",      "SaveLog",     "LogFile",     "ConvertType",
                                    "ZipLevel",      "SortPattern", "NamePattern", "TranslitDir", "TranslitName",
                                    "GenreFull",     "LastName",    "FirstName",   "MiddleName",  "SkipPresent",
                                    "PControlIndex", "ChangeInfo",  "CheckUpdates"}));
        QStringList problems;
        QCOMPARE(ReadSettingsPage(TIniFile(ConfigPath()), problems), 3);
        CompareSettings(ReadAppSettingsChecked(TIniFile(ConfigPath()), ESettingsKeys::Config, problems),
                        ChangedSettings());
        QCOMPARE(problems, QStringList());
    }

    // What the dialog cannot use gets its default and is named; what it can use is read as
    // UpdateSetting reads it.
    void checkedReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<int>("convertType");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("page");
        // 0x2 reads as 2 and -1 as true, and the page index 3 is accepted.
        QTest::newRow("all fine") << "[AUTO]\nConvertType=0x2\nValid=-1\nPControlIndex=3\n"
                                  << QStringList() << 2 << true << 3;
        // ConvertType values -1 and 3 are in range and raise no problem.
        QTest::newRow("typed list text") << "[AUTO]\nConvertType=-1\n" << QStringList() << -1 << true << 0;
        QTest::newRow("epub") << "[AUTO]\nConvertType=3\n" << QStringList() << 3 << true << 0;
        // An out-of-range value is named and replaced by its default: ConvertType 4 becomes 0, and
        // a page of -1 becomes 0.
        QTest::newRow("out of range") << "[auto]\nconverttype=4\nPControlIndex=-1\n"
                                      << QStringList{"PControlIndex=-1: нет такого значения",
                                                     "ConvertType=4: нет такого значения"}
                                      << 0 << true << 0;
        QTest::newRow("not numbers") << "[AUTO]\nValid=no\nConvertType=rtf\nPControlIndex=\n"
                                     << QStringList{"PControlIndex=: не число", "Valid=no: не число",
                                                    "ConvertType=rtf: не число"}
                                     << 0 << true << 0;
        // With the key given twice, the first value, 0, is used, and the later "x" is neither read
        // nor reported.
        QTest::newRow("first of two keys counts") << "[AUTO]\nValid=0\nValid=x\n" << QStringList() << 0 << false << 0;
        // -2147483648, the smallest 32-bit int, parses as a number, and being non-zero it reads as
        // true.
        QTest::newRow("smallest integer is a number") << "[AUTO]\nValid=-2147483648\n"
                                                      << QStringList() << 0 << true << 0;
    }

    void checkedReading()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, problems);
        QFETCH(int, convertType);
        QFETCH(bool, valid);
        QFETCH(int, page);
        WriteText(ConfigPath(), text);
        // One list is passed to both calls, so the page's problem comes before the fields'
        // problems.
        QStringList said;
        QCOMPARE(ReadSettingsPage(TIniFile(ConfigPath()), said), page);
        const TAppSettings s = ReadAppSettingsChecked(TIniFile(ConfigPath()), ESettingsKeys::Config, said);
        QCOMPARE(said, problems);
        QCOMPARE(s.ConvertType, convertType);
        QCOMPARE(s.Valid, valid);
    }

    void versionFromExecutable()
    {
        // The test program itself carries the version tag, built from ORVANE_VERSION.
        QCOMPARE(GetFileVersionString(QCoreApplication::applicationFilePath()), QStringLiteral(ORVANE_VERSION));
        LoadAppVersion();
        QCOMPARE(AppVersion, QStringLiteral(ORVANE_VERSION));
    }

    void noVersionInOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("just text\n");
        // The value has no \x02 byte after it, so it is not taken; a missing file also gives an
        // empty string.
        QTest::newRow("tag without end") << Tag() + "1.0";
        QTest::newRow("tag with empty version") << Tag() + "\x02";
        QTest::newRow("tag with a line break") << Tag() + "1.0\n\x02";
    }

    void noVersionInOtherFiles()
    {
        QFETCH(QByteArray, content);
        const QString path = m_temp.filePath(QStringLiteral("file.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        QCOMPARE(GetFileVersionString(path), QString());
        QCOMPARE(GetFileVersionString(m_temp.filePath(QStringLiteral("missing"))), QString());
    }

    void versionFoundInAnotherFile()
    {
        const QString path = m_temp.filePath(QStringLiteral("prog"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 100000 zero bytes stand before the first tag. The first tag's value "1.0 " ends in a
        // blank and the second is "2.3.4"; the expected result is the second.
        f.write(QByteArray(100000, '\0') + Tag() + "1.0 \x02" + Tag() + "2.3.4\x02" + QByteArray(10, 'x'));
        f.close();
        QCOMPARE(GetFileVersionString(path), QStringLiteral("2.3.4"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
