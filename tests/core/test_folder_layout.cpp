// Where the user's files and the program's data are found, for a program in a portable copy,
// a read-only folder or an installed layout, under the XDG variables of the user.

#include "config/AppSettings.h"
#include "config/FolderLayout.h"
#include "config/Folders.h"
#include "config/StateMigration.h"
#include "globals/Errors.h"
#include "journal/JournalFiles.h"

#include <QtTest>

namespace {

enum EProgram { Portable, ReadOnlyCopy, Installed, NoDataWritable };

// Makes the program's folder `root`/prefix/bin with its data where `kind` puts it.
QString MakeProgram(const QString &root, EProgram kind)
{
    // The folder is made without a trailing slash, and the layout is expected to report it as
    // appDir with one slash added.
    const QString bin = root + QStringLiteral("/prefix/bin");
    QDir().mkpath(bin);
    if (kind == Portable || kind == ReadOnlyCopy)
        QDir().mkpath(bin + QStringLiteral("/utils"));
    if (kind == Installed)
        QDir().mkpath(root + QStringLiteral("/prefix/share/orvane/utils"));
    // Write permission is taken away only after utils has been made, since mkpath cannot create
    // anything inside a folder that is already read-only. The NoDataWritable kind gets only a
    // writable bin with no utils folder anywhere.
    if (kind == ReadOnlyCopy)
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    return bin;
}

}  // namespace

// All test functions share one temporary directory, so each function either works below its own
// subfolder and clears it first, or builds below prefix, which cleanup removes.
class TestFolderLayout : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The path is the same for every test function and data row in this object, so anything made
    // outside prefix stays for later rows and functions.
    QString Root() const { return m_dir.path(); }

private slots:
    void cleanup()
    {
        // A read-only program folder must become removable again.
        QFile::setPermissions(Root() + QStringLiteral("/prefix/bin"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Only the prefix tree is removed, so each row of placesUserFilesAndFindsData starts with
        // a fresh program folder. Folders made elsewhere under Root() are left in place.
        QDir(Root() + QStringLiteral("/prefix")).removeRecursively();
    }

    // An empty XDG column means the variable is unset. Every expected folder ends in "/", and
    // endDir and badDir are the defaults that DefaultAppSettings derives from the planned layout.
    void placesUserFilesAndFindsData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("documents");  // as user-dirs.dirs gives it
        QTest::addColumn<QString>("configDir");
        QTest::addColumn<QString>("endDir");
        QTest::addColumn<QString>("badDir");
        QTest::addColumn<QString>("stateDir");
        QTest::addColumn<QString>("userDir");
        QTest::addColumn<QString>("dataDir");

        // "~" stands for the home folder, "@" for the test's root.
        const QString bin = QStringLiteral("@/prefix/bin/");
        // The program folder is writable and holds utils, so config, state, user files and data
        // all resolve to bin, and the end and bad folders go below bin/tmp.
        QTest::newRow("writable folder with its data: portable, whatever XDG says")
            << int(Portable) << "@/cfg"
            << "@/data"
            << "@/state"
            << "@/docs/" << bin << bin + "tmp/end/" << bin + "tmp/bad/" << bin << bin << bin;
        // The user's folders fall back to the usual defaults below the home folder, while dataDir
        // stays bin because utils is found beside the program.
        QTest::newRow("read-only folder, XDG unset: defaults below home") << int(ReadOnlyCopy) << ""
                                                                          << ""
                                                                          << ""
                                                                          << ""
                                                                          << "~/.config/orvane/"
                                                                          << "~/Documents/Orvane/"
                                                                          << "~/Documents/Orvane/bad/"
                                                                          << "~/.local/state/orvane/"
                                                                          << "~/.local/share/orvane/" << bin;
        // Each XDG home gets "orvane/" appended, while the documents folder taken from
        // user-dirs.dirs gets "Orvane/". The non-ASCII path checks that such names pass through
        // unchanged.
        QTest::newRow("read-only folder, XDG set") << int(ReadOnlyCopy) << "@/cfg"
                                                   << "@/data"
                                                   << "@/state"
                                                   << "@/Документы/"
                                                   << "@/cfg/orvane/"
                                                   << "@/Документы/Orvane/"
                                                   << "@/Документы/Orvane/bad/"
                                                   << "@/state/orvane/"
                                                   << "@/data/orvane/" << bin;
        // With no documents entry the default ~/Documents is used as well.
        QTest::newRow("XDG relative: ignored as the XDG rules say") << int(ReadOnlyCopy) << "cfg"
                                                                    << "./data"
                                                                    << "state"
                                                                    << ""
                                                                    << "~/.config/orvane/"
                                                                    << "~/Documents/Orvane/"
                                                                    << "~/Documents/Orvane/bad/"
                                                                    << "~/.local/state/orvane/"
                                                                    << "~/.local/share/orvane/" << bin;
        // "@/cfg//" must still give "@/cfg/orvane/" with one slash. bin is writable but has no
        // utils, so the layout is per-user and data is taken from prefix/share/orvane, where
        // MakeProgram put utils.
        QTest::newRow("installed into a prefix the user can write: per-user, data in share")
            << int(Installed) << "@/cfg//"
            << ""
            << ""
            << ""
            << "@/cfg/orvane/"
            << "~/Documents/Orvane/"
            << "~/Documents/Orvane/bad/"
            << "~/.local/state/orvane/"
            << "~/.local/share/orvane/"
            << "@/prefix/share/orvane/";
        // The config home is set here but ignored, because every folder resolves to bin.
        QTest::newRow("no data anywhere: portable, errors name the data beside the program")
            << int(NoDataWritable) << "@/cfg"
            << ""
            << ""
            << "" << bin << bin + "tmp/end/" << bin + "tmp/bad/" << bin << bin << bin;
    }

    void placesUserFilesAndFindsData()
    {
        QFETCH(int, kind);
        QFETCH(QString, configHome);
        QFETCH(QString, dataHome);
        QFETCH(QString, stateHome);
        QFETCH(QString, documents);
        // The home folder lies below the temporary root, so defaults such as ~/.config never
        // resolve into the real home of whoever runs the test.
        const QString home = Root() + QStringLiteral("/home");
        // s is taken by value, so the replacements act on a copy. For example,
        // "~/Documents/Orvane/" becomes Root() + "/home/Documents/Orvane/", and an empty value
        // stays empty, which means unset.
        const auto expand = [&](QString s) { return s.replace(u'~', home).replace(u'@', Root()); };
        const QString bin = MakeProgram(Root(), EProgram(kind));
        // The fields are the home folder, then the config, data and state homes, then the
        // documents folder.
        const TUserEnvironment env{home, expand(configHome), expand(dataHome), expand(stateHome), expand(documents)};

        const TFolderLayout layout = PlanFolders(bin, env);
        QCOMPARE(layout.appDir, bin + QStringLiteral("/"));
        QFETCH(QString, configDir);
        QFETCH(QString, endDir);
        QFETCH(QString, badDir);
        QFETCH(QString, stateDir);
        QFETCH(QString, userDir);
        QFETCH(QString, dataDir);
        QCOMPARE(layout.configDir, expand(configDir));
        QCOMPARE(layout.stateDir, expand(stateDir));
        QCOMPARE(layout.userDir, expand(userDir));
        QCOMPARE(layout.dataDir, expand(dataDir));
        // Portability is defined by the config folder being the program folder itself.
        QCOMPARE(layout.portable, layout.configDir == layout.appDir);
        // In portable rows the config folder is bin, which MakeProgram already made, so only those
        // rows may find it existing.
        QVERIFY(!QFileInfo::exists(layout.configDir) || layout.portable);  // planning creates nothing

        // The folders and the defaults that follow from them.
        SetUpFolders(layout, Root());
        QCOMPARE(ConfigIniPath(), expand(configDir) + QStringLiteral("config.ini"));
        QCOMPARE(UtilsDir, expand(dataDir) + QStringLiteral("utils/"));
        QCOMPARE(HelpDir, expand(dataDir) + QStringLiteral("help/"));
        QCOMPARE(PortableCopy(), layout.portable);
        const TAppSettings defaults = DefaultAppSettings();
        QCOMPARE(defaults.EndDir, expand(endDir));
        QCOMPARE(defaults.BadDir, expand(badDir));
        QCOMPARE(defaults.LogFile, expand(stateDir) + QStringLiteral("log.txt"));
        QCOMPARE(JournalFolder(), expand(stateDir) + QStringLiteral("journal/"));
        // An installed copy makes no folder in the user's documents before a run writes there.
        CreateDefaultFolders();
        // In portable rows the end folder below bin/tmp is expected to exist after the call.
        QCOMPARE(QFileInfo::exists(defaults.EndDir), layout.portable);
    }

    // xdg-user-dir DOCUMENTS: the line of user-dirs.dirs, "$HOME" expanded; none, or the home
    // folder itself (a desktop that has no documents folder), gives the default.
    void documentsFolder_data()
    {
        QTest::addColumn<QByteArray>("file");  // user-dirs.dirs; empty: none
        QTest::addColumn<QString>("documents");  // "~" the home folder; empty: none
        // An empty file column means no user-dirs.dirs is written at all. It does not mean an
        // empty file.
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("as xdg-user-dirs writes it") << QByteArray("# This file is written by xdg-user-dirs-update\n"
                                                                  "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"
                                                                  "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n")
                                                    << "~/Документы/";
        QTest::newRow("an absolute path") << QByteArray("XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n") << "/srv/docs/";
        // "$HOME/" expands to the home folder itself, which counts as no documents folder.
        QTest::newRow("the home folder: none") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/\"\n") << "";
        QTest::newRow("a relative path: none") << QByteArray("XDG_DOCUMENTS_DIR=\"docs\"\n") << "";
        QTest::newRow("no such line") << QByteArray("XDG_MUSIC_DIR=\"$HOME/Music\"\n") << "";
    }
    void documentsFolder()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, documents);
        const QString home = Root() + QStringLiteral("/dochome");
        const QString config = Root() + QStringLiteral("/doccfg");
        // The config folder is cleared first so a "no file" row cannot read a user-dirs.dirs left
        // by an earlier row.
        QDir(config).removeRecursively();
        QVERIFY(QDir().mkpath(config));
        if (!file.isEmpty()) {
            QFile f(config + QStringLiteral("/user-dirs.dirs"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // The expected value has "~" replaced by the home folder. An empty expectation means the
        // function reports no documents folder.
        QCOMPARE(UserDocumentsDir(home, config), QString(documents).replace(u'~', home));
    }

    // Journals and the log of an earlier version move from the data folder to the state folder
    // once; the log file setting that named the old log follows it. Nothing is moved over
    // anything, and what is not moved stays where it was.
    void earlierStateMoves_data()
    {
        QTest::addColumn<bool>("stateTaken");  // the state folder holds a journal folder and log already
        QTest::addColumn<QString>("logSetting");  // "LogFile" of config.ini; "old": the old log
        QTest::newRow("first start") << false << "old";
        QTest::newRow("a log of the user's own") << false << "/elsewhere/log.txt";
        QTest::newRow("the new places taken") << true << "old";
    }
    void earlierStateMoves()
    {
        QFETCH(bool, stateTaken);
        QFETCH(QString, logSetting);
        // The whole tree is removed first so files moved or written by an earlier row cannot
        // satisfy or block this one.
        const QString root = Root() + QStringLiteral("/migrate/");
        QDir(root).removeRecursively();
        // Only the three folders the move uses are set. The earlier version's journal and log live
        // in userDir.
        TFolderLayout layout;
        layout.userDir = root + QStringLiteral("data/orvane/");
        layout.stateDir = root + QStringLiteral("state/orvane/");
        layout.configDir = root + QStringLiteral("config/orvane/");
        // The lambda creates the parent folders and reports success only when every byte was
        // written.
        const auto put = [](const QString &path, const QByteArray &data) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
        };
        const QString oldLog = layout.userDir + QStringLiteral("log.txt");
        QVERIFY(put(layout.userDir + QStringLiteral("journal/run.journal"), "old journal"));
        QVERIFY(put(oldLog, "old log"));
        // LogFile names either the old log path in userDir or a path of the user's own, which must
        // survive the move untouched.
        QVERIFY(put(layout.configDir + QStringLiteral("config.ini"),
                    "[AUTO]\nLogFile=" + (logSetting == QLatin1String("old") ? oldLog : logSetting).toUtf8() + '\n'));
        // Filling both new places beforehand means any move would have to overwrite, so nothing
        // may move.
        if (stateTaken) {
            QVERIFY(put(layout.stateDir + QStringLiteral("journal/new.journal"), "new journal"));
            QVERIFY(put(layout.stateDir + QStringLiteral("log.txt"), "new log"));
        }

        MoveEarlierState(layout);

        // A missing file reads as "(none)", so a failed comparison shows that the file is absent
        // rather than empty.
        const auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        };
        const QString newLog = layout.stateDir + QStringLiteral("log.txt");
        const QString setting = TIniFile(layout.configDir + QStringLiteral("config.ini"))
                                    .ReadString(QStringLiteral("AUTO"), QStringLiteral("LogFile"), QString());
        // When the new places are taken, both old files stay where they were, the new log keeps
        // its content, and the setting still names the old log.
        if (stateTaken) {
            QCOMPARE(read(layout.userDir + QStringLiteral("journal/run.journal")), QByteArray("old journal"));
            QCOMPARE(read(oldLog), QByteArray("old log"));
            QCOMPARE(read(newLog), QByteArray("new log"));
            QCOMPARE(setting, oldLog);
        } else {
            QCOMPARE(read(layout.stateDir + QStringLiteral("journal/run.journal")), QByteArray("old journal"));
            QCOMPARE(read(newLog), QByteArray("old log"));
            QVERIFY(!QFileInfo::exists(oldLog));
            // The setting is rewritten only when it named the old log. A path of the user's own is
            // kept as it was.
            QCOMPARE(setting, logSetting == QLatin1String("old") ? newLog : logSetting);
            // State is the user's alone.
            QCOMPARE(QFileInfo(layout.stateDir).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                     QFile::Permissions());
        }
    }

    // root may write anywhere, yet a folder whose bits say read-only counts as read-only.
    void writableFollowsTheModeBits()
    {
        // The folder sits below prefix, so cleanup restores its write bit and removes it after
        // this function.
        const QString dir = Root() + QStringLiteral("/prefix/bin");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(FolderIsWritable(dir));
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!FolderIsWritable(dir));
        // A folder that does not exist never counts as writable.
        QVERIFY(!FolderIsWritable(Root() + QStringLiteral("/missing")));
    }

    // A config folder that cannot be made, or a config.ini that is a folder: reading gives the
    // defaults, a write names the file it could not write, and nothing else is touched.
    void unusableConfigIni_data()
    {
        QTest::addColumn<QString>("blocker");  // made as a file at this place below the root
        QTest::addColumn<QString>("configDir");
        // A plain file at "cfg" makes "cfg/orvane/" impossible to create.
        QTest::newRow("config home is a file") << "cfg"
                                               << "cfg/orvane/";
        // No blocker file is made here. Instead a folder is created where config.ini should be.
        QTest::newRow("config.ini is a folder") << ""
                                                << "cfg2/orvane/";
    }
    void unusableConfigIni()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, configDir);
        if (!blocker.isEmpty()) {
            QFile f(Root() + u'/' + blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(Root() + u'/' + configDir + QStringLiteral("config.ini")));
        }
        // The program folder is never created here. Only the config folder is overridden to point
        // at the unusable place.
        TFolderLayout layout = PortableFolders(Root() + QStringLiteral("/prefix/bin"));
        layout.configDir = Root() + u'/' + configDir;
        SetUpFolders(layout, Root());
        UpdateSetting();
        // Reading falls back to the defaults, which shows up as the default NamePattern.
        QCOMPARE(AppSettings.NamePattern, DefaultAppSettings().NamePattern);
        try {
            // The write must throw EOrvane whose message names the config.ini path. If the call
            // returns normally, QFAIL ends the test.
            WriteAppSettings(TIniFile(ConfigIniPath()), DefaultAppSettings());
            QFAIL("the write was reported as done");
        } catch (const EOrvane &e) {
            QCOMPARE(e.Message(), QStringLiteral("Unable to write to ") + ConfigIniPath());
        }
    }
};

// The test runs without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFolderLayout)
#include "test_folder_layout.moc"
