// orvane-cli run: the processing run over the rows of the given paths, all ticked, with the
// settings of config.ini, exactly as the window runs it.

#include "Interrupt.h"
#include "Verb.h"

#include "config/RunSetup.h"
#include "globals/Errors.h"
#include "journal/RunJournal.h"
#include "list/BookList.h"
#include "list/ListedSources.h"
#include "run/RunReport.h"
#include "run/RunSession.h"

#include <QCommandLineOption>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

const QCommandLineOption kDryRun(QStringLiteral("dry-run"),
                                 QStringLiteral("Show what would happen to each book; change nothing."));
const QCommandLineOption
    kReport(QStringLiteral("report"),
            QStringLiteral("Write every row's outcome to FILE (\"-\": standard output), tab-separated."),
            QStringLiteral("FILE"));

const QCommandLineOption kJobs(QStringLiteral("jobs"),
                               QStringLiteral("Books worked on at once (default: one per processor); "
                                              "1 does one book after the other."),
                               QStringLiteral("N"));

const QCommandLineOption
    kRecursive({QStringLiteral("r"), QStringLiteral("recursive")},
               QStringLiteral("A folder gives the .fb2 files and .zip archives of all its subfolders too."));
const QCommandLineOption kSkipPresent(QStringLiteral("skip-present"),
                                      QStringLiteral("Leave a book that the output folder holds already (the same "
                                                     "bytes, or a version as new) where it is."));

// Collapses a message to one line: CRLF becomes a space, then simplified() turns other line breaks
// and whitespace runs into single spaces and trims the ends. For example, "a\r\nb\n  c" gives "a b
// c".
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return text.simplified();
}

// A one-line bar on standard error, redrawn in place.
class ProgressBar {
public:
    // Drawn only when standard error is a terminal, so redirected output gets no carriage-return
    // redraws.
    explicit ProgressBar(QTextStream &err) : m_err(err), m_on(::isatty(STDERR_FILENO)) {}
    void Show(int percent, const QString &path)
    {
        if (!m_on)
            return;
        // Integer arithmetic: 50% fills 15 of the 30 cells, and 99% fills 29.
        const int filled = percent * kWidth / 100;
        QString name = path.section(QLatin1Char('/'), -1);
        // A name over 50 characters keeps 49 plus an ellipsis, 50 in all, so the line's width
        // stays fixed.
        if (name.size() > 50)
            name = name.left(49) + QChar(0x2026);
        m_err << "\r[" << QString(filled, QLatin1Char('#')) << QString(kWidth - filled, QLatin1Char(' ')) << "] "
              << QString::number(percent).rightJustified(3) << "% " << name.leftJustified(50) << Qt::flush;
    }
    void Clear()
    {
        if (m_on)
            m_err << "\r" << QString(kWidth + 60, QLatin1Char(' ')) << "\r" << Qt::flush;
    }

private:
    static constexpr int kWidth = 30;
    QTextStream &m_err;
    bool m_on;
};

int runVerb(CliInvocation &inv)
{
    const bool dryRun = inv.parser.isSet(kDryRun);
    const QString reportFile = inv.parser.value(kReport);
    // An empty value is refused because an empty name further down means no report at all.
    if (inv.parser.isSet(kReport) && reportFile.isEmpty()) {
        inv.err << "orvane-cli run: --report needs a file name\n";
        return ExitUsage;
    }
    // 0 means --jobs was not given and is passed on as is; any given value must lie from 1 to 256.
    int jobs = 0;
    if (inv.parser.isSet(kJobs)) {
        bool ok = false;
        jobs = inv.parser.value(kJobs).toInt(&ok);
        if (!ok || jobs < 1 || jobs > 256) {
            inv.err << "orvane-cli run: --jobs takes a number from 1 to 256\n";
            return ExitUsage;
        }
    }
    // A path that gives nothing (not there, no book, a link loop) is said so: a run of no rows is
    // no success.
    int pathStatus = ExitOk;
    TBookList rows;
    TListedSources listed;
    // An EOrvane from loading the settings, reading standard input or listing the sources ends the
    // verb before any run starts.
    try {
        LoadCliSettings(inv);
        listed = ListBookSources(CliPaths(inv, pathStatus), inv.parser.isSet(kRecursive));
        rows.Append(listed.Rows, Qt::Checked);
    } catch (const EOrvane &e) {
        inv.Warn(e.Message());
        return ExitFatal;
    }
    // Each path that gave nothing is warned of, but the run still goes on with the other rows.
    for (const QString &missing : listed.Missing)
        inv.Warn(missing);
    // A source that could not be read is told where its rows would have been.
    qsizetype failuresTold = 0;
    // Tells the source failures in row order. A failure is told once, just before the first
    // finished row at or after its RowsBefore position; for example, RowsBefore 3 is told before
    // row 3's line. failuresTold only grows, so no failure is told twice.
    auto tellFailuresBefore = [&](qsizetype row) {
        for (; failuresTold < listed.Failures.size() && listed.Failures[failuresTold].RowsBefore <= row;
             ++failuresTold) {
            const TRowReport &r = listed.Failures[failuresTold].Row;
            // In a dry run the failure joins the per-row lines on standard output, with an empty
            // output-path column; otherwise it goes to standard error.
            if (dryRun)
                inv.out << RowSource(r.Entry) << '\t' << OutcomeWord(r.Outcome) << "\t\t" << RowReportDetail(r) << '\n';
            else
                inv.err << RowSource(r.Entry) << ": " << RowReportDetail(r) << "\n";
        }
    };

    ProgressBar bar(inv.err);
    int percent = 0;
    TRunCallbacks cb;
    // Progress only stores the percent; the bar is redrawn when the next path is announced.
    cb.Progress = [&](int p) { percent = p; };
    cb.CurrentPath = [&](const QString &path) { bar.Show(percent, path); };
    // A dry run prints every row to standard output. A real run speaks only of rows that were not
    // placed, clearing the bar first so the message starts on a clean line.
    cb.RowDone = [&](const TRowReport &r) {
        tellFailuresBefore(rows.IndexOf(r.Row));
        if (dryRun) {
            inv.out << RowSource(r.Entry) << '\t' << OutcomeWord(r.Outcome) << '\t' << r.OutputPath;
            // Only NotPlaced and Copy rows get a fourth, message column.
            if (r.Outcome == TRowOutcome::NotPlaced || r.Outcome == TRowOutcome::Copy)
                inv.out << '\t' << oneLine(r.Message);
            inv.out << '\n';
        } else if (r.Outcome == TRowOutcome::NotPlaced) {
            bar.Clear();
            inv.err << RowSource(r.Entry) << ": " << oneLine(r.Message) << "\n";
        }
    };

    TRunJournal journal(CliJournalFolder(inv));
    TRunOptions options;
    options.DryRun = dryRun;
    options.Journal = &journal;
    options.Jobs = jobs;
    options.SkipPresent = inv.parser.isSet(kSkipPresent);
    // rows, cb, options and journal are locals of this function, so they stay alive throughout
    // Execute.
    TRunSession run(rows, CurrentRunSetup(), cb, options);
    int status = ExitOk;
    try {
        // The signal handlers are in place only while Execute runs; the destructor puts the
        // earlier ones back on a normal return and on an exception alike.
        const TCancelOnInterrupt interrupt(options.Cancel);
        run.Execute();
    } catch (const std::exception &) {
        status = ExitFatal;  // the summary below names the error
    }
    // Failures placed after the last finished row, or all of them if no row finished, are told
    // here.
    bar.Clear();
    tellFailuresBefore(rows.Count());

    const TRunReport &s = run.Report();
    if (s.Failed())
        inv.err << "orvane-cli run: " << s.ErrorMessage << "\n";
    // Also after an error or Ctrl+C: the report then says which rows were not reached.
    if (reportFile == QLatin1String("-")) {
        // Buffered text goes out before the raw report bytes are written to stdout through a
        // separate QFile, keeping the order of the output.
        inv.out.flush();
        QFile out;
        // A failure to open, write or flush makes the status ExitUsage, even after a successful
        // run.
        if (!out.open(stdout, QIODevice::WriteOnly)
            || out.write(RunReportData(WithSourceFailures(s, listed.Failures))) < 0 || !out.flush()) {
            inv.Warn(QStringLiteral("the report cannot be written to standard output"));
            status = ExitUsage;
        }
    } else if (!reportFile.isEmpty()) {
        try {
            // The name is resolved against the current folder before it is handed on.
            WriteRunReport(QFileInfo(reportFile).absoluteFilePath(), WithSourceFailures(s, listed.Failures));
        } catch (const EOrvane &e) {
            inv.err << "orvane-cli run: " << e.Message() << "\n";
            status = ExitUsage;
        }
    }
    // Printed only when the journal has a path.
    if (!journal.Path().isEmpty())
        inv.err << "Журнал: " << journal.Path() << "\n";
    if (s.Cancelled)
        inv.err << "Обработка прервана\n";
    if (!run.Report().Notice.isEmpty())
        inv.err << run.Report().Notice << "\n";
    const int invalid = s.Count(TRowOutcome::Invalid), notPlaced = s.Count(TRowOutcome::NotPlaced);
    const int copies = s.Count(TRowOutcome::Copy);
    inv.err << "Обработано: " << s.Processed() << ", не прошли проверку: " << invalid << ", не размещены: " << notPlaced
            << ", ошибок: " << int(s.Failed()) + listed.Failures.size();
    if (copies)
        inv.err << ", уже были в папке вывода: " << copies;
    inv.err << "\n";
    if (dryRun) {
        // A dry run creates nothing, so it lists the folders a real run would create; a real run
        // prints RunFoldersText instead.
        for (const QString &folder : FoldersToCreate(s))
            inv.err << "Будет создана папка: " << folder << "\n";
    } else {
        inv.err << RunFoldersText(s);
    }
    // A cancel caused by SIGINT or SIGTERM gives 128 plus the signal, e.g. 130. A cancel without a
    // signal falls through to ExitSomeFailed below.
    if (status == ExitOk && s.Cancelled && TCancelOnInterrupt::Status())
        status = TCancelOnInterrupt::Status();
    // Any invalid or unplaced row, a cancel, a failed or missing source, or an unreadable standard
    // input turns an otherwise clean run into ExitSomeFailed; Copy rows do not. An earlier fatal,
    // usage or signal status is kept.
    if (status == ExitOk
        && (invalid || notPlaced || s.Cancelled || !listed.Failures.isEmpty() || !listed.Missing.isEmpty()
            || pathStatus != ExitOk))
        status = ExitSomeFailed;
    return status;
}

const CliVerbRegistration registration(CliVerb{
    QStringLiteral("run"),
    QStringLiteral("Process books as the window's run does: validate, rename, sort, move or convert, pack."),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &p) {
        p.addOption(kDryRun);
        p.addOption(kReport);
        p.addOption(JournalDirOption());
        p.addOption(kJobs);
        p.addOption(kRecursive);
        p.addOption(NullOption());
        p.addOption(kSkipPresent);
    },
    runVerb,
    PathsHelp(),
});

}  // namespace
