// orvane-cli undo [JOURNAL]: takes back a run, by default the newest one not yet undone, as
// "Отменить последнюю обработку" does in the window.

#include "Interrupt.h"
#include "Verb.h"

#include "globals/Errors.h"
#include "journal/JournalFiles.h"
#include "journal/UndoRun.h"

namespace {

// Takes back one run's journal: the JOURNAL argument, or else the newest undoable run in the CLI's
// journal folder. It prints each problem, a count line and the undo journal's path, all to the
// error stream.
int undoVerb(CliInvocation &inv)
{
    QString path = inv.args.value(0);
    if (path.isEmpty()) {
        // No argument: LastUndoable picks the journal. An empty answer means nothing can be
        // undone, which exits with ExitSomeFailed and does not count as a usage error.
        path = LastUndoable(CliJournalFolder(inv));
        if (path.isEmpty()) {
            inv.err << "orvane-cli undo: нет обработки, которую можно отменить\n";
            return ExitSomeFailed;
        }
    }
    const TCancelToken stop;
    TUndoCallbacks cb;
    cb.Cancelled = [stop] { return stop.Cancelled(); };
    TUndoResult r;
    try {
        // The interrupt guard spans only the UndoJournal call, so an interrupt can stop the undo
        // itself but not the report below.
        const TCancelOnInterrupt interrupt(stop);
        r = UndoJournal(path, cb);
    } catch (const EOrvane &e) {
        inv.Warn(e.Message());
        return ExitUsage;
    }
    for (const QString &p : r.Problems)
        inv.err << p << "\n";
    if (r.Cancelled)
        inv.err << "Отмена обработки прервана\n";
    inv.err << "Отменено шагов: " << r.Reversed << ", уже были на месте: " << r.AlreadyBack
            << ", оставлено: " << r.Problems.size() << "\n";
    inv.err << "Журнал: " << r.UndoJournal << "\n";
    // A cancelled undo with a nonzero interrupt status exits with that status instead of
    // ExitSomeFailed.
    if (r.Cancelled && TCancelOnInterrupt::Status())
        return TCancelOnInterrupt::Status();
    // Steps already back in place are not failures: ExitOk needs only no problems and no
    // cancellation.
    return r.Problems.isEmpty() && !r.Cancelled ? ExitOk : ExitSomeFailed;
}

const CliVerbRegistration registration(CliVerb{
    QStringLiteral("undo"),
    QStringLiteral("Put the books of a run back where they came from (default: the newest run not undone)."),
    QStringLiteral("[JOURNAL]"),
    0,
    [](QCommandLineParser &p) { p.addOption(JournalDirOption()); },
    undoVerb,
    QStringLiteral(
        "The journal of the run to undo (default: the newest run not yet undone; see 'orvane-cli journal')."),
});

}  // namespace
