/*
 * Turns a run's row reports into the one-line texts that the report window, a preview and the
 * report file show, and writes that file. RowReportDetail chooses each row's text by its outcome.
 * PlanRowDetail extends it for previews, and RunReportData joins source, outcome word and detail
 * into tab-separated lines. IsRunReportData recognises such data, so WriteRunReport replaces an
 * existing file only when it reads as an earlier report.
 */
#include "run/RunReport.h"

#include "config/AppSettings.h"
#include "convert/BookConversion.h"
#include "files/OwnFile.h"
#include "files/ScratchFile.h"
#include "files/TextFile.h"
#include "globals/Errors.h"
#include "globals/FieldText.h"
#include "validate/ValidateBook.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace {

// The first non-blank line, trimmed; for example "\n  Bad entry\nmore" gives "Bad entry". Empty
// when every line is blank.
QString FirstLine(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// A reason given in several lines (a failed move or packing) reads as one sentence.
QString OneLine(const QString &text)
{
    QStringList parts;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (const QString t = line.trimmed(); !t.isEmpty())
            parts << t;
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QString PackingNotice(const TAppSettings &settings)
{
    // All three must hold: converting, packing, and a conversion kind that produces EPUB.
    if (!settings.Convert || !settings.Archive || !ConversionKind(settings.ConvertType).Epub)
        return {};
    return QStringLiteral("Файлы EPUB не упаковываются в zip: EPUB уже является zip-архивом.");
}

QString RowReportDetail(const TRowReport &row)
{
    // A placed row with a message reads "path (message)".
    switch (row.Outcome) {
    case TRowOutcome::Placed:
        // Placed beside older versions of itself: removing them is the user's choice.
        return row.Message.isEmpty() ? row.OutputPath
                                     : row.OutputPath + QStringLiteral(" (") + row.Message + QLatin1Char(')');
    case TRowOutcome::Invalid: return ValidationErrorLine(row.Message);
    case TRowOutcome::Error: return FirstLine(row.Message);
    case TRowOutcome::NotPlaced:
    case TRowOutcome::Copy:
    case TRowOutcome::NotReached: return OneLine(row.Message);
    }
    // Reached only by an outcome value outside the listed cases.
    return QString();
}

QString PlanRowDetail(const TRowReport &row)
{
    // Only an invalid row that has a bad-file path gets the arrow and target.
    if (row.Outcome == TRowOutcome::Invalid && !row.OutputPath.isEmpty())
        return RowReportDetail(row) + QStringLiteral(" → ") + row.OutputPath;
    return RowReportDetail(row);
}

QString RunFoldersText(const TRunReport &report)
{
    QString text;
    if (!report.OutputDir.isEmpty())
        text += QStringLiteral("Папка для книг: ") + report.OutputDir + u'\n';
    // The bad-files line appears only when at least one row was invalid.
    if (report.Count(TRowOutcome::Invalid))
        text += QStringLiteral("Папка для плохих файлов: ") + report.BadDir + u'\n';
    return text;
}

QStringList FoldersToCreate(const TRunReport &plan)
{
    QStringList folders;
    // An empty folder name is never listed, and an existing directory counts as present.
    const auto missing = [](const QString &folder) { return !folder.isEmpty() && !QFileInfo(folder).isDir(); };
    if (plan.Count(TRowOutcome::Placed) && missing(plan.OutputDir))
        folders << plan.OutputDir;
    // When both folders are the same path, it is listed once.
    if (plan.Count(TRowOutcome::Invalid) && missing(plan.BadDir) && !folders.contains(plan.BadDir))
        folders << plan.BadDir;
    return folders;
}

QByteArray RunReportData(const TRunReport &report)
{
    QByteArray data;
    for (const TRowReport &r : report.Rows) {
        data += (FieldText(RowSource(r.Entry)) + QLatin1Char('\t') + OutcomeWord(r.Outcome) + QLatin1Char('\t')
                 + FieldText(RowReportDetail(r)) + QLatin1Char('\n'))
                    .toUtf8();
    }
    return data;
}

bool IsRunReportData(const QByteArray &head)
{
    if (!LooksLikeText(head))
        return false;
    // The set of outcome words is built once, on the first call.
    static const QSet<QByteArray> words = [] {
        QSet<QByteArray> all;
        for (const TRowOutcome o : {TRowOutcome::Placed, TRowOutcome::Invalid, TRowOutcome::NotPlaced,
                                    TRowOutcome::Error, TRowOutcome::NotReached, TRowOutcome::Copy})
            all.insert(OutcomeWord(o).toUtf8());
        return all;
    }();
    QList<QByteArray> lines = head.split('\n');
    // For example, "a\tW\tb\n" splits into "a\tW\tb" and an empty last piece, which is dropped.
    lines.removeLast();  // after the last LF: nothing, or a line the head cut off
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3 || !words.contains(fields[1]))
            return false;
    }
    // A head without any LF leaves no lines and is not a report.
    return !lines.isEmpty();
}

void WriteRunReport(const QString &path, const TRunReport &report)
{
    // An existing file that does not read as a report is left in place.
    if (const QString why = WhyNotReplaceable(path, IsRunReportData, QStringLiteral("это не отчёт программы"));
        !why.isEmpty())
        throw EOrvane(CannotCreateFile(path, why));
    if (const int e = WriteFileReplacing(path, RunReportData(report)))
        throw EOrvane(CannotCreateFile(path, e));
}
