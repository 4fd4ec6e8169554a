#include "Folders.h"

#include "FolderLayout.h"
#include "StateMigration.h"
#include "files/DeleteFolderTree.h"
#include "files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_appDir, g_configDir, g_userDir, g_stateDir, g_tempDir, g_workDir, g_utilsDir, g_helpDir, g_endDir, g_badDir;
bool g_portable = false;
}  // namespace

const QString &AppDir = g_appDir;
const QString &ConfigDir = g_configDir;
const QString &UserDir = g_userDir;
const QString &StateDir = g_stateDir;
const QString &TempDir = g_tempDir;
const QString &WorkDir = g_workDir;
const QString &UtilsDir = g_utilsDir;
const QString &HelpDir = g_helpDir;
const QString &DefaultEndDir = g_endDir;
const QString &DefaultBadDir = g_badDir;

bool PortableCopy() { return g_portable; }

QString ConfigIniPath() { return ConfigDir + QStringLiteral("config.ini"); }

void SetUpFolders(const TFolderLayout &layout, const QString &tempRoot)
{
    g_appDir = WithTrailingSlash(layout.appDir);
    g_configDir = WithTrailingSlash(layout.configDir);
    g_userDir = WithTrailingSlash(layout.userDir);
    g_stateDir = WithTrailingSlash(layout.stateDir);
    g_tempDir = WithTrailingSlash(tempRoot) + QStringLiteral("orv/");
    g_workDir = WithTrailingSlash(layout.workDir);
    g_utilsDir = WithTrailingSlash(layout.dataDir) + QStringLiteral("utils/");
    g_helpDir = WithTrailingSlash(layout.dataDir) + QStringLiteral("help/");
    g_endDir = WithTrailingSlash(layout.endDir);
    g_badDir = WithTrailingSlash(layout.badDir);
    g_portable = layout.portable;
}

void SetUpFolders(const QString &appDir, const QString &tempRoot) { SetUpFolders(PortableFolders(appDir), tempRoot); }

namespace {

// A folder of a random name made because the user's own was taken: it is this process's alone,
// and goes with it.
struct TFreshRoots {
    QList<QByteArray> paths;
    ~TFreshRoots()
    {
        for (const QByteArray &path : paths)
            DeleteFolderTree(QFile::decodeName(path));
    }
};
TFreshRoots g_freshRoots;

// The user's own folder, as it is or mended: a folder of this user (never a link) whose mode
// lets others in is closed to them again.
bool ownPrivateFolder(const QByteArray &own)
{
    const int fd = ::open(own.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours;
}

}  // namespace

QString PrivateTempRoot(const QString &tempPath)
{
    // The temporary folder is shared by every user of the machine: a fixed name in it could be
    // taken, or be a link planted to lead our files elsewhere. The scratch folder lives in a
    // folder of the user's own, readable by nobody else.
    const QByteArray own = QFile::encodeName(WithTrailingSlash(tempPath)) + "orvane-" + QByteArray::number(::getuid());
    ::mkdir(own.constData(), 0700);
    if (ownPrivateFolder(own))
        return QFile::decodeName(own);
    // Taken by another user or by something else: a folder of this process's own, removed when
    // it ends, never left behind.
    QByteArray fresh = QFile::encodeName(WithTrailingSlash(tempPath)) + "orvane-XXXXXX";
    if (::mkdtemp(fresh.data())) {
        g_freshRoots.paths << fresh;
        return QFile::decodeName(fresh);
    }
    return tempPath;  // nothing better; the first write there reports the problem
}

void SetUpFolders()
{
    const TFolderLayout layout = PlanFolders(QCoreApplication::applicationDirPath(), TUserEnvironment::FromProcess());
    SetUpFolders(layout, PrivateTempRoot(QDir::tempPath()));
    if (!layout.portable) {
        // Settings are the user's own: the folders made here are closed to others. A failure
        // shows when config.ini is written.
        const QByteArray dir = QFile::encodeName(ConfigDir);
        for (qsizetype i = 1; i < dir.size(); ++i)
            if (dir[i] == '/')
                ::mkdir(dir.left(i).constData(), 0700);
        MoveEarlierState(layout);
    }
}
