#include "config/StateMigration.h"

#include "config/AppSettings.h"
#include "config/FolderLayout.h"
#include "globals/Errors.h"

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool Exists(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// Folders below the state home are the user's alone, as the config folder is.
void MakeFolders(const QByteArray &folder)
{
    for (qsizetype i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.left(i).constData(), 0700);
}

// One rename, never over anything: a file system that cannot take it (another device) leaves
// the item where it is.
bool MoveItem(const QString &from, const QString &to)
{
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    if (!Exists(f) || Exists(t))
        return false;
    return ::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0;
}

}  // namespace

void MoveEarlierState(const TFolderLayout &layout)
{
    if (layout.portable || layout.userDir == layout.stateDir)
        return;
    const QString oldJournals = layout.userDir + QStringLiteral("journal");
    const QString oldLog = layout.userDir + QStringLiteral("log.txt");
    if (!Exists(QFile::encodeName(oldJournals)) && !Exists(QFile::encodeName(oldLog)))
        return;
    MakeFolders(QFile::encodeName(layout.stateDir));
    MoveItem(oldJournals, layout.stateDir + QStringLiteral("journal"));
    const QString newLog = layout.stateDir + QStringLiteral("log.txt");
    if (!MoveItem(oldLog, newLog))
        return;
    const TIniFile ini(layout.configDir + QStringLiteral("config.ini"));
    if (ini.ReadString(kSectionAuto, QStringLiteral("LogFile"), QString()) != oldLog)
        return;
    try {
        ini.WriteString(kSectionAuto, QStringLiteral("LogFile"), newLog);
    } catch (const EOrvane &) {
        // The log is where the settings do not look; the next run starts it anew there.
    }
}
