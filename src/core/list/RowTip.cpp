/*
 * Builds the tooltip of a list row. It shows where the book lies (archive and its folder, or the
 * full path), its size in readable units, a note when the file is gone, and the outcome label with
 * its message. ReadableSize and RowOutcomeText format the size and the outcome text, which is cut
 * down to a small block.
 */
#include "list/RowTip.h"

#include "rows/RowReport.h"

#include <QLocale>
#include <QStringList>

namespace {

// Russian plural of "байт": 1, 21 байт; 2-4, 22-24 байта; 5-20, 25-30 байт.
QString Bytes(qint64 n)
{
    const qint64 tens = n % 100, ones = n % 10;
    // 22 has ones 2 and tens 22, so it gets "байта". 12 has ones 2 but tens 12, so it gets "байт".
    const bool few = ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14);
    return QStringLiteral("%1 %2").arg(n).arg(few ? QStringLiteral("байта") : QStringLiteral("байт"));
}

QString OutcomeLines(const TListRow &row)
{
    const QString label = OutcomeName(*row.Outcome) + QLatin1Char(':');
    // A message of several lines starts on its own line under the label.
    const QChar gap = row.OutcomeText.contains(QLatin1Char('\n')) ? QLatin1Char('\n') : QLatin1Char(' ');
    return label + gap + row.OutcomeText;
}

}  // namespace

QString ReadableSize(qint64 bytes)
{
    // A negative size is shown as 0 байт.
    if (bytes < 1024)
        return Bytes(qMax<qint64>(0, bytes));
    static const char *const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // Units stop at ТБ. 5 000 000 bytes give 4882.8 КБ, then 4.77, which is shown as "4,8 МБ".
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // Rounding may reach the next unit: 1023,96 КБ is shown as 1,0 МБ, not as 1024 КБ.
    if (value >= 1023.5 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Values from 9.95 up would round to "10,0", so they are shown whole: 9.96 becomes "10".
    const QString number = value < 9.95 ? russian.toString(value, 'f', 1) : QString::number(qRound64(value));
    // The non-breaking space keeps the number and its unit on one line.
    return number + QChar(0x00A0) + QString::fromUtf8(units[unit]);
}

QString RowOutcomeText(TRowOutcome outcome, const QString &outputPath, const QString &message)
{
    if (outcome == TRowOutcome::Placed)
        return outputPath;
    // A validator's text is a few lines ending in CR LF; a hostile book must not make a tooltip
    // of a screen's height or width.
    const int maxLines = 6, maxWidth = 200;
    QStringList lines;
    for (QString line : message.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (lines.size() == maxLines) {
            // A seventh non-empty line turns the sixth into "…", so the tip has at most six lines.
            lines.last() = QStringLiteral("…");
            break;
        }
        // 199 characters plus "…" keep a long line at 200.
        lines << (line.size() > maxWidth ? line.left(maxWidth - 1) + QStringLiteral("…") : line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString ListRowTip(const TListRow &row)
{
    const TListEntry &e = row.Entry;
    QStringList lines;
    if (e.InArchive) {
        lines << QStringLiteral("Архив: ") + e.ArchivePath;
        if (!e.StoredPath.isEmpty())
            lines << QStringLiteral("Папка в архиве: ") + e.StoredPath;
    } else {
        lines << e.FileDir + e.FileName;
    }
    lines << QStringLiteral("Размер: ") + ReadableSize(e.FileSize);
    if (row.Gone)
        lines << QStringLiteral("Файла больше нет на этом месте");
    if (row.Outcome)
        lines << OutcomeLines(row);
    return lines.join(QLatin1Char('\n'));
}
