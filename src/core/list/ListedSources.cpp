#include "list/ListedSources.h"

#include "globals/Errors.h"
#include "list/BookSources.h"
#include "list/FolderTree.h"
#include "zip/ZipArchive.h"

TListedSources ListBookSources(const QStringList &paths, bool tree)
{
    TListedSources listed;
    TZipArchive zip;
    for (const QString &path : paths) {
        TUndecodedNames undecoded;
        const QStringList sources = PathBookSources(path, tree, &undecoded);
        // Told first: they were met while the folder was read.
        for (const TUndecodedName &name : undecoded) {
            TSourceFailure failure;
            failure.Row.Entry = LooseFileRow(name.Path);
            failure.Row.Outcome = TRowOutcome::Error;
            failure.Row.Message = UndecodedNameReason(name);
            failure.RowsBefore = int(listed.Rows.size());
            listed.Failures.append(failure);
        }
        for (const QString &source : sources) {
            try {
                listed.Rows += BookSourceRows(source, zip);
            } catch (const EOrvane &e) {
                TSourceFailure failure;
                failure.Row.Entry = LooseFileRow(source);
                failure.Row.Outcome = TRowOutcome::Error;
                failure.Row.Message = e.Message();
                failure.RowsBefore = int(listed.Rows.size());
                listed.Failures.append(failure);
            }
        }
    }
    return listed;
}

TRunReport WithSourceFailures(TRunReport report, const QList<TSourceFailure> &failures)
{
    qsizetype inserted = 0;
    for (const TSourceFailure &failure : failures) {
        const qsizetype at = qMin(qsizetype(failure.RowsBefore) + inserted, report.Rows.size());
        report.Rows.insert(at, failure.Row);
        ++inserted;
    }
    return report;
}
