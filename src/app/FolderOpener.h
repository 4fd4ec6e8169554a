#pragma once
// Shows a folder in the desktop's file manager. Where no file manager is set up, opening it would
// do nothing visible: the user is told so in a box naming the folder, and its path is put on the
// clipboard to paste wherever it is wanted.

#include <QString>

class QWidget;

void OpenFolderOrSay(QWidget *owner, const QString &folder);

// The box's text for a folder that could not be shown.
QString FolderNotShownText(const QString &folder);
