#include "journal/JournalFiles.h"

#include "config/Folders.h"
#include "files/DeleteFolderTree.h"
#include "files/RegularFile.h"
#include "globals/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <unistd.h>

QString JournalFolder() { return StateDir + QStringLiteral("journal/"); }

namespace {

// A piece of a journal read at once, from either end.
constexpr qint64 kPiece = 64 * 1024;

// Opens a journal through the non-blocking check: a FIFO named as a journal is refused, not
// waited on.
void openJournal(const QString &path, QFile &f)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        if (fd >= 0)
            ::close(fd);
        throw EOrvane(QStringLiteral("Не удалось прочитать журнал \"%1\": %2").arg(path, why));
    }
}

void readHead(const QString &path, const QByteArray &line, TJournalInfo &info)
{
    const QList<QByteArray> head = line.split('\t');
    if (head.size() < 4 || head[0] != "orvane-journal" || head[1] != "1" || (head[2] != "run" && head[2] != "undo"))
        throw EOrvane(QStringLiteral("Файл \"%1\" не является журналом обработки").arg(path));
    info.Path = path;
    info.IsUndo = head[2] == "undo";
    info.Started = QDateTime::fromString(QString::fromUtf8(head[3]), Qt::ISODateWithMs);
    if (head.size() > 4)
        info.Undoes = UnescapeField(head[4]);
}

bool isEnd(const QByteArray &line) { return line.startsWith("end\t"); }

// Each complete line after the head, with its number; a last line without its LF was being
// written when the process died and is left out. Returns the number of lines.
template <typename Visit> int forEachLine(const QString &path, QFile &f, TJournalInfo &info, Visit visit)
{
    f.seek(0);
    int number = 0;
    QByteArray line;
    while (!f.atEnd()) {
        line = f.readLine();
        if (!line.endsWith('\n'))
            break;
        line.chop(1);
        if (++number == 1)
            readHead(path, line, info);
        else
            visit(number, line);
    }
    if (number == 0)
        readHead(path, QByteArray(), info);  // raises: no head
    return number;
}

}  // namespace

TJournalFile ReadJournal(const QString &path)
{
    QFile f;
    openJournal(path, f);
    TJournalFile j;
    TJournalInfo info;
    forEachLine(path, f, info, [&](int number, const QByteArray &line) {
        if (isEnd(line)) {
            j.End = QString::fromUtf8(line.split('\t').value(2));
            return;
        }
        TJournalStep s;
        if (ParseStepLine(line, s))
            j.Steps << s;
        else
            j.BadLines << number;
    });
    j.Path = path;
    j.IsUndo = info.IsUndo;
    j.Undoes = info.Undoes;
    j.Started = info.Started;
    return j;
}

TJournalInfo ReadJournalInfo(const QString &path)
{
    QFile f;
    openJournal(path, f);
    TJournalInfo info;
    const QByteArray first = f.readLine();
    readHead(path, first.endsWith('\n') ? first.chopped(1) : QByteArray(), info);
    // An ended journal says in its end line how many operations it holds.
    const qint64 size = f.size();
    f.seek(qMax<qint64>(0, size - 4096));
    QByteArray tail = f.read(4096);
    if (tail.endsWith('\n')) {
        tail.chop(1);
        const QList<QByteArray> end = tail.mid(tail.lastIndexOf('\n') + 1).split('\t');
        bool counted = false;
        const int steps = end.value(3).toInt(&counted);
        if (end.size() >= 4 && end[0] == "end" && counted) {
            info.End = QString::fromUtf8(end[2]);
            info.Steps = steps;
            return info;
        }
    }
    // Killed, or written before ends counted: one pass that keeps no step.
    TJournalStep s;
    forEachLine(path, f, info, [&](int, const QByteArray &line) {
        if (isEnd(line))
            info.End = QString::fromUtf8(line.split('\t').value(2));
        else if (ParseStepLine(line, s) && s.Kind != TStepKind::Extract)
            ++info.Steps;
    });
    return info;
}

TJournalBackward::TJournalBackward(const QString &path)
{
    openJournal(path, m_file);
    TJournalStep s;
    const int lines = forEachLine(path, m_file, m_info, [&](int number, const QByteArray &line) {
        if (isEnd(line))
            m_info.End = QString::fromUtf8(line.split('\t').value(2));
        else if (!ParseStepLine(line, s))
            m_badLines << number;
        else if (s.Kind != TStepKind::Extract)
            ++m_info.Steps;
    });
    m_at = m_file.size();
    m_line = lines;
}

bool TJournalBackward::previousLine(QByteArray &line)
{
    for (;;) {
        const qsizetype lf = m_buffer.lastIndexOf('\n');
        if (lf >= 0 || (m_at == 0 && !m_done)) {
            line = m_buffer.mid(lf + 1);
            m_buffer.truncate(qMax<qsizetype>(lf, 0));
            m_done = lf < 0;
            return true;
        }
        if (m_at == 0)
            return false;
        const qint64 n = qMin(kPiece, m_at);
        m_at -= n;
        if (!m_file.seek(m_at))
            return false;
        m_buffer.prepend(m_file.read(n));
    }
}

bool TJournalBackward::Previous(TJournalStep &step)
{
    QByteArray line;
    if (!m_started) {
        m_started = true;
        previousLine(line);  // after the last LF: nothing, or a line a kill cut off
    }
    while (m_line > 1 && previousLine(line)) {
        --m_line;
        if (!isEnd(line) && ParseStepLine(line, step))
            return true;
    }
    return false;
}

int TJournalFile::Operations() const
{
    int n = 0;
    for (const TJournalStep &s : Steps)
        n += s.Kind != TStepKind::Extract;
    return n;
}

QList<TJournalInfo> ListJournals(const QString &folder)
{
    QDir dir(folder);
    QList<TJournalInfo> all;
    for (const QString &name : dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name)) {
        try {
            all << ReadJournalInfo(dir.filePath(name));
        } catch (const EOrvane &) {
        }
    }
    // Names begin with the start time: the file order is the order of the runs. An undo takes
    // back its journal; a complete undo of an undo gives that journal's run its effect again.
    QHash<QString, int> byName;
    QHash<QString, QString> undid;  // undo journal name -> the name it took back
    for (int i = 0; i < all.size(); ++i) {
        const QString name = QFileInfo(all[i].Path).fileName();
        byName.insert(name, i);
        if (!all[i].IsUndo)
            continue;
        const QString target = all[i].Undoes;
        undid.insert(name, target);
        if (all[i].End != QLatin1String("done") || !byName.contains(target))
            continue;
        all[byName[target]].Undone = true;
        if (undid.contains(target) && byName.contains(undid[target]))
            all[byName[undid[target]]].Undone = false;
    }
    std::reverse(all.begin(), all.end());
    return all;
}

QString LastUndoable(const QString &folder)
{
    for (const TJournalInfo &j : ListJournals(folder))
        if (!j.IsUndo && !j.Undone && j.Steps > 0)
            return j.Path;
    return QString();
}

void PruneJournals(const QString &folder, int keep)
{
    if (folder.isEmpty() || keep < 1)
        return;
    QDir dir(folder);
    // Names begin with the start time: the first ones are the oldest.
    QStringList names = dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + keep < names.size(); ++i) {
        DeleteFolderTree(dir.filePath(names[i] + QStringLiteral(".files")));
        QFile::remove(dir.filePath(names[i]));
    }
}
