#pragma once
// The rows of the paths a command line names, where one source that cannot be read (a file
// named ".zip" that is no archive) stops nothing: it becomes one row of its own with the outcome
// "error" and its reason, in its place among the rows of the report, and the other books are
// run as usual.

#include "rows/ListEntry.h"
#include "rows/RowReport.h"

#include <QList>
#include <QString>
#include <QStringList>

// A source that gave no rows because reading it failed.
struct TSourceFailure {
    TRowReport Row;  // outcome Error; the entry names the source as a loose file, Message why
    int RowsBefore = 0;  // rows the sources before it gave
};

struct TListedSources {
    QList<TListEntry> Rows;
    QList<TSourceFailure> Failures;  // in the order of the paths
    QStringList Missing;  // why each path that gives no book at all (not there, no book) gives none
};

// The rows of each path in turn, as PathBookInputs gives them.
TListedSources ListBookSources(const QStringList &paths, bool tree = false);

// The report of a run over the listed rows, with each failure at its place: before the row
// that followed it in the list. The run reports every row it was given, in list order.
TRunReport WithSourceFailures(TRunReport report, const QList<TSourceFailure> &failures);
