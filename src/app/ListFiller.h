#pragma once
// Many paths into the list at once (a long command line): the rows go in in batches while the
// window stays alive and says how far it has got, instead of a window that shows nothing until
// every path was looked at.

#include <QStringList>
#include <functional>

class TFileListModel;

// Adds the rows of each path in order, as AddBook does; `progress` hears (paths done, all paths)
// between batches. A path that cannot be read raises its error after the rows of the paths
// before it went in.
void FillList(TFileListModel *model, const QStringList &paths, const std::function<void(int, int)> &progress);
