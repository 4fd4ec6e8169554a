#include "config/RunSetup.h"

#include "config/Folders.h"

// Copies the global settings and folders into one value for a run.
TRunSetup CurrentRunSetup()
{
    TRunSetup s;
    s.Settings = AppSettings;
    s.UtilsDir = UtilsDir;
    s.TempDir = TempDir;
    s.UserDir = UserDir;
    return s;
}
