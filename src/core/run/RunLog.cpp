#include "run/RunLog.h"

#include "files/OwnFile.h"
#include "files/ScratchFile.h"
#include "files/TextFile.h"
#include "globals/Errors.h"

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

QString RunLogEntry(const QString &fileName, const QString &text) { return fileName + QStringLiteral(" => ") + text; }

bool IsRunLogData(const QByteArray &head)
{
    if (!head.startsWith(kBom))
        return false;
    const QByteArray rest = head.mid(kBom.size());
    if (rest.isEmpty())
        return true;
    // The first entry names a file; a book (even one with a byte-order mark) begins with "<".
    const qsizetype arrow = rest.indexOf(" => "), lineEnd = rest.indexOf('\n');
    return !rest.startsWith('<') && arrow > 0 && (lineEnd < 0 || arrow < lineEnd) && LooksLikeText(rest);
}

void WriteRunLog(const QString &path, const QStringList &entries)
{
    if (const QString why = WhyNotReplaceable(path, IsRunLogData, QStringLiteral("это не файл лога программы"));
        !why.isEmpty())
        throw EOrvane(CannotCreateFile(path, why));
    QByteArray data(kBom);
    for (const QString &e : entries) {
        data += e.toUtf8();
        data += "\r\n";
    }
    // A log in a folder we may not create files in is still written, in place.
    if (const int e = WriteFileReplacing(path, data, true))
        throw EOrvane(CannotCreateFile(path, e));
}
