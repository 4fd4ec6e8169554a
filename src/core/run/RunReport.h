#pragma once
// The run's report in words: what the report window, a preview and the command line's report
// file say of each row.

#include "rows/RowReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TAppSettings;
// What a run with these settings says once: with packing on, books converted to EPUB are placed
// as they are (an EPUB is a zip archive already). Empty when there is nothing to say.
QString PackingNotice(const TAppSettings &settings);

// What a preview says of a row on one line: where the book would go; for an invalid book the
// validator's reason, then the bad file it would become ("reason → file", so that a line cut
// short in the middle still shows both); otherwise the reason.
QString PlanRowDetail(const TRowReport &row);

// What the report says of a row on one line: a placed book's file; otherwise the reason (for an
// invalid book the validator's reason with its line and column, for an error its first line).
QString RowReportDetail(const TRowReport &row);

// The end of a run's summary, where its books went: a line "Папка для книг: " and the output
// folder (when one is set), and "Папка для плохих файлов: " and that folder when a book went
// there; each line ends in LF.
QString RunFoldersText(const TRunReport &report);
// The folders a run of this plan (a dry run's report) creates because they are not there yet:
// the output folder when a book would be placed, the bad-files folder when one would go there.
QStringList FoldersToCreate(const TRunReport &plan);

// The report as a text file: one line per row, "source TAB outcome word TAB detail", UTF-8,
// lines ended by LF. Each field as FieldText writes it, so that every row stays one line of three
// fields.
QByteArray RunReportData(const TRunReport &report);
// Writes RunReportData to `path`; an earlier file is replaced only by a complete one, and only
// when it is a report (OwnFile.h). Raises "Cannot create file "%s". %s".
void WriteRunReport(const QString &path, const TRunReport &report);
// True when `head`, the beginning of a file, reads as a report RunReportData made.
bool IsRunReportData(const QByteArray &head);
