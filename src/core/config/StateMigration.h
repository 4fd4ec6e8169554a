#pragma once
// Earlier versions kept the run journals ("journal/") and the log ("log.txt") in the per-user
// data folder; they are state and belong to the state folder now. Moved once, on the first
// start that finds them there and the new place free: a journal left behind could not be
// undone, a log would go on in two places.

struct TFolderLayout;

// Moves the journals and the log of an installed copy from layout.userDir to layout.stateDir,
// and points config.ini's "LogFile" at the new log when it names the old one. A copy whose two
// folders are one (a portable one) has nothing to move. Failures leave everything where it was.
void MoveEarlierState(const TFolderLayout &layout);
