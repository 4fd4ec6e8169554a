#pragma once
// Files the program writes for the user at a path the user chose (the run's log, the report):
// such a file replaces an earlier one only when that is one of its own kind. A book, another
// user's file, a folder, a device, a FIFO or a socket at that path stays as it is.

#include <QByteArray>
#include <QString>

#include <functional>

// Empty when `path` may be written anew: nothing is there, or a regular file of this user (a link
// to one counts as that file) that is empty or whose beginning `isOurs` recognises. Otherwise the
// reason, in Russian: `notOurs` for a file that is not of that kind.
QString WhyNotReplaceable(const QString &path, const std::function<bool(const QByteArray &head)> &isOurs,
                          const QString &notOurs);

// True when `data` has no NUL and is valid UTF-8, but for a character cut off at its end.
bool LooksLikeText(const QByteArray &data);
