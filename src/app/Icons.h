#pragma once
// Pictures of the commands and of the two file types, from the desktop's icon theme; the tool
// buttons fall back on the program's own pictures, the rest on the widget style's.

#include "rows/RunRows.h"

#include <QIcon>
#include <QImage>

enum class TCommandIcon { Open, OpenDir, Run, Info, Clear, Setting, Cancel, Help, SelectAll, Remove, ClearText };

QIcon CommandIcon(TCommandIcon id);

// True for a picture that would pass for a disabled one: hardly any colour, hardly any dark line.
bool LooksGreyedOut(const QImage &picture);

// The icon theme the desktop sets, else the one the program falls back on.
void SetUpIconTheme();

// The mark of what a run did to a row, in the list and in the run's report.
QIcon OutcomeIcon(TRowOutcome outcome);

// The small icon of a file of this extension (".fb2", ".zip"), as the desktop shows such files.
QIcon FileTypeIcon(const QString &extension);
