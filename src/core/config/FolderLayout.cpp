/*
 * Works out the program's folders from where its executable lies and from the user's environment.
 * FromProcess gathers the home folder, the XDG variables and the documents folder parsed from
 * user-dirs.dirs. PlanFolders then returns the portable layout when the data lies beside a
 * writable executable folder. Otherwise it builds per-user XDG paths ending in "orvane/", with
 * books under the documents folder's "Orvane/". Only stat, access and reads touch the file system;
 * nothing is created.
 */
#include "config/FolderLayout.h"

#include "files/Paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kOwnFolder = QStringLiteral("orvane/");

// Only a leading "/" counts, so an empty string is not absolute.
bool IsAbsolute(const QString &path) { return path.startsWith(u'/'); }

// An XDG base folder: the variable when it holds an absolute path (a relative one is to be
// ignored), else the default below the home folder.
QString XdgBase(const QString &variable, const QString &home, const QString &fallback)
{
    // XDG_CONFIG_HOME="cfg" with home "/home/u" gives "/home/u/.config/", exactly as if it were
    // unset.
    if (IsAbsolute(variable))
        return WithTrailingSlash(QDir::cleanPath(variable));
    return WithTrailingSlash(home) + fallback;
}

// Checks the effective group first, then the supplementary list. getgroups(0, nullptr) only asks
// for the count, and only the first `got` entries returned by the second call are searched.
bool InGroup(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    QList<gid_t> groups(count);
    const int got = ::getgroups(count, groups.data());
    return got > 0 && groups.first(got).contains(gid);
}

}  // namespace

TUserEnvironment TUserEnvironment::FromProcess()
{
    TUserEnvironment env;
    env.home = qEnvironmentVariable("HOME");
    // An unset or relative HOME falls back to the password entry's home when that is absolute,
    // else to "/".
    if (!IsAbsolute(env.home)) {
        const struct passwd *pw = ::getpwuid(::getuid());
        env.home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? QFile::decodeName(pw->pw_dir) : QStringLiteral("/");
    }
    env.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    env.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    env.stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    env.documents = UserDocumentsDir(env.home, env.configHome);
    return env;
}

QString UserDocumentsDir(const QString &home, const QString &configHome)
{
    QFile file(XdgBase(configHome, home, QStringLiteral(".config/")) + QStringLiteral("user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString folder;
    while (!file.atEnd()) {
        // XDG_DOCUMENTS_DIR="$HOME/Documents": the shell's quoting, as xdg-user-dirs writes it.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QString key = QStringLiteral("XDG_DOCUMENTS_DIR=");
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // Strips one pair of surrounding quotes, then undoes the shell escapes for backslash and
        // double quote.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        // "$HOME" is five characters, so "$HOME/Books" becomes home + "/Books". "$HOMEX" is left
        // as it stands and then rejected as relative.
        if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/")))
            value = home + value.mid(5);
        folder = value;  // the last line wins, as in the shell
    }
    // "$HOME/" cleans to the home folder itself, so it also yields empty.
    if (!IsAbsolute(folder) || QDir::cleanPath(folder) == QDir::cleanPath(home))
        return {};
    return WithTrailingSlash(QDir::cleanPath(folder));
}

// Needs a directory on a file system not mounted read-only, which access() allows to be written
// and entered.
bool FolderIsWritable(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    struct statvfs vfs {};
    if (::statvfs(path.constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return false;
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return false;
    // For anyone but root, the access() result decides.
    if (::geteuid() != 0)
        return true;
    // access() lets root write anywhere; the bits say what the folder's owner meant.
    if (st.st_uid == 0)
        return st.st_mode & S_IWUSR;
    // A folder not owned by root goes by its group bit when its group is one of the process's
    // groups, else by the others bit.
    if (InGroup(st.st_gid))
        return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

QString FindDataDir(const QString &appDir)
{
    const QString app = WithTrailingSlash(appDir);
    if (QFileInfo(app + QStringLiteral("utils")).isDir())
        return app;
    // cleanPath resolves "..": "/usr/bin/" gives "/usr/share/orvane/".
    const QString shared = WithTrailingSlash(QDir::cleanPath(app + QStringLiteral("../share/orvane")));
    if (QFileInfo(shared + QStringLiteral("utils")).isDir())
        return shared;
    return app;
}

// Everything lives beside the program, and the output folders are "end/" and "bad/" below "tmp/".
TFolderLayout PortableFolders(const QString &appDir)
{
    TFolderLayout l;
    l.appDir = WithTrailingSlash(appDir);
    l.dataDir = l.appDir;
    l.configDir = l.appDir;
    l.userDir = l.appDir;
    l.stateDir = l.appDir;
    l.workDir = l.appDir + QStringLiteral("tmp/");
    l.endDir = l.workDir + QStringLiteral("end/");
    l.badDir = l.workDir + QStringLiteral("bad/");
    l.portable = true;
    return l;
}

TFolderLayout PlanFolders(const QString &appDir, const TUserEnvironment &env)
{
    const QString app = WithTrailingSlash(appDir);
    const QString data = FindDataDir(app);
    // data equals app both when utils/ is beside the program and when it is found nowhere. Either
    // way a writable app folder makes the copy portable.
    if (data == app && FolderIsWritable(app))
        return PortableFolders(app);
    TFolderLayout l;
    l.appDir = app;
    l.dataDir = data;
    l.configDir = XdgBase(env.configHome, env.home, QStringLiteral(".config/")) + kOwnFolder;
    l.userDir = XdgBase(env.dataHome, env.home, QStringLiteral(".local/share/")) + kOwnFolder;
    l.stateDir = XdgBase(env.stateHome, env.home, QStringLiteral(".local/state/")) + kOwnFolder;
    const QString documents =
        env.documents.isEmpty() ? WithTrailingSlash(env.home) + QStringLiteral("Documents/") : env.documents;
    l.workDir = documents + QStringLiteral("Orvane/");
    // The installed output folder is "Orvane/" itself, unlike the portable "tmp/end/".
    l.endDir = l.workDir;
    l.badDir = l.workDir + QStringLiteral("bad/");
    l.portable = false;
    return l;
}
