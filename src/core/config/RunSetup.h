#pragma once
// What a run works with, taken once when it starts: the processing settings and the folders it
// reads from. Nothing the user changes meanwhile reaches a run that has started.

#include "config/AppSettings.h"

#include <QString>

struct TRunSetup {
    TAppSettings Settings;
    QString UtilsDir;  // schema, style sheets, genre table
    QString TempDir;  // the scratch folder; the run's own folder goes below it
    QString UserDir;  // the user's own files: the cache of the output folder's books
};

// The settings and folders as the program holds them now.
TRunSetup CurrentRunSetup();
