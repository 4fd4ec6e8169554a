/*
 * Lists the rows of each path named on the command line in turn through one shared TZipArchive.
 * Failures to read a source are kept together with their place among the rows. WithSourceFailures
 * later splices those failures into a run report as rows of their own.
 */
#include "list/ListedSources.h"

#include "globals/Errors.h"
#include "list/BookInputs.h"
#include "zip/ZipArchive.h"

TListedSources ListBookSources(const QStringList &paths, bool tree)
{
    TListedSources listed;
    TZipArchive zip;
    for (const QString &path : paths) {
        QList<TSourceFailure> failures;
        const int before = int(listed.Rows.size());
        try {
            for (const TBookInput &book : PathBookInputs(path, zip, tree, failures))
                listed.Rows.append(book.Entry);
        } catch (const EOrvane &e) {
            // Failures gathered before the throw are still added below.
            listed.Missing.append(e.Message());
        }
        for (TSourceFailure &failure : failures) {
            // Adding the row count of the earlier paths turns the offset within this path into an
            // offset within the whole list.
            failure.RowsBefore += before;
            listed.Failures.append(failure);
        }
    }
    return listed;
}

TRunReport WithSourceFailures(TRunReport report, const QList<TSourceFailure> &failures)
{
    qsizetype inserted = 0;
    for (const TSourceFailure &failure : failures) {
        // Each failure inserted earlier shifts later places by one. Failures at offsets 2 and 5
        // land at indices 2 and 6. qMin appends any failure whose place lies past the end.
        const qsizetype at = qMin(qsizetype(failure.RowsBefore) + inserted, report.Rows.size());
        report.Rows.insert(at, failure.Row);
        ++inserted;
    }
    return report;
}
