#pragma once
// How the program writes a folder: with exactly one "/" at its end, so that a name is joined to it
// by plain concatenation. A folder that is not set stays empty, never the root: no path is ever
// joined to an empty folder.

#include <QString>

// The folder with exactly one "/" at its end; empty (not set) stays empty.
QString WithTrailingSlash(const QString &folder);
