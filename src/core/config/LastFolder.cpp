/*
 * Keeps the folder last opened in config.ini (section USER, key LastDir) and gives it back as the
 * nearest folder that still exists, with a trailing slash; errors reading or writing the settings
 * are ignored.
 */
#include "config/LastFolder.h"

#include "config/Folders.h"
#include "config/IniFile.h"
#include "files/Paths.h"
#include "globals/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("USER");
const QString kKey = QStringLiteral("LastDir");

}  // namespace

QString LastOpenFolder()
{
    QString folder;
    try {
        folder = TIniFile(ConfigIniPath()).ReadString(kSection, kKey, QString());
    } catch (const EOrvane &) {
        folder.clear();
    }
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder)) {
        QDir dir(QDir::cleanPath(folder));
        // Climbs to parents until one is a folder: if only /a exists, /a/b/c gives /a/b, then /a.
        while (!QFileInfo(dir.path()).isDir() && !dir.isRoot())
            dir.setPath(QFileInfo(dir.path()).path());
        if (QFileInfo(dir.path()).isDir())
            return WithTrailingSlash(dir.path());
    }
    // An empty, relative or vanished path falls back to the home folder.
    return WithTrailingSlash(QDir::homePath());
}

void RememberOpenFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    try {
        TIniFile(ConfigIniPath()).WriteString(kSection, kKey, WithTrailingSlash(folder));
    } catch (const EOrvane &) {
    }
}
