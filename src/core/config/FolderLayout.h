#pragma once
// Where a program in a given folder keeps the user's files and finds its own data.
//
// A copy whose data files (utils/) lie beside it in a folder the user can write is portable:
// config.ini, the default output folders, the journals and the log stay beside the program, as
// on a stick or in a build tree. Any other copy (an installed one above all, whose data lies in
// ../share/orvane/) keeps config.ini in $XDG_CONFIG_HOME/orvane/, the journals and the log
// (state) in $XDG_STATE_HOME/orvane/, and puts books where the user sees them: in "Orvane/" of
// the documents folder, invalid ones in "Orvane/bad/", both made when a run first writes there.

#include <QString>

// The variables of the user's environment that the layout depends on.
struct TUserEnvironment {
    QString home;  // $HOME, or the home of the password database when unset or relative
    QString configHome;  // $XDG_CONFIG_HOME as set (may be empty or relative)
    QString dataHome;  // $XDG_DATA_HOME as set
    QString stateHome;  // $XDG_STATE_HOME as set
    QString documents;  // the documents folder of user-dirs.dirs; empty when it names none

    static TUserEnvironment FromProcess();
};

// The documents folder that `xdg-user-dir DOCUMENTS` gives: XDG_DOCUMENTS_DIR of
// user-dirs.dirs in the config home ("$HOME/..." or an absolute path). Empty when the file or
// the line is missing, or names the home folder itself (a desktop without that folder).
QString UserDocumentsDir(const QString &home, const QString &configHome);

struct TFolderLayout {
    QString appDir;  // folder of the executable
    QString dataDir;  // holds utils/ and help/: appDir, or appDir/../share/orvane/
    QString configDir;  // holds config.ini
    QString userDir;  // the user's own files (settings templates)
    QString stateDir;  // journals and the default log
    QString workDir;  // base of the default output folders
    QString endDir;  // the default output folder
    QString badDir;  // the default bad-files folder
    bool portable = false;
};

// Every folder ends with "/". Looks at the file system (what exists, what can be written) but
// creates nothing.
TFolderLayout PlanFolders(const QString &appDir, const TUserEnvironment &env);
// The portable layout of a program in `appDir`, whatever the file system says.
TFolderLayout PortableFolders(const QString &appDir);

// Where the read-only data of a program in `appDir` lies: beside it when utils/ is there, else
// ../share/orvane/ when utils/ is there, else beside it (so errors name that place).
QString FindDataDir(const QString &appDir);

// Whether this user may write into the folder. For root, whom nothing stops, the mode bits
// decide, so that a folder made read-only (an installed prefix, a test) counts as read-only.
bool FolderIsWritable(const QString &folder);
