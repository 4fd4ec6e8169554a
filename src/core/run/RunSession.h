#pragma once
// One processing run: walks the rows in list order and, for every checked book, validates it,
// gives it its new name and folder, moves or converts it there, packs it when asked, or sends
// it to the bad-files folder and the log.
//
// A session owns what the run needs from start to end: the settings and folders taken when it
// is made (TRunSetup), the journal, the cancel token, its scratch folder and the report. It
// reads no global state, so it may run on any thread; the one who starts it fills it and
// listens to its callbacks, which are called on the run's thread.
//
// No book is ever lost: a move never replaces a file, a failed move leaves the book where it
// was and is reported, an archive is never replaced, outputs appear only when complete.
//
// The window (TorvMain::BookProcessing, on a worker thread), its preview, and the command line
// drive it:
//
//     TRunSession run(rows, CurrentRunSetup(), callbacks, options);
//     run.Execute();                   // throws EOrvane when an error ends the run
//     run.Report().Count(...)          // every checked row with its outcome, also after an error

#include "config/RunSetup.h"
#include "globals/CancelToken.h"
#include "rows/ListEntry.h"
#include "rows/RunRows.h"
#include "run/RunReport.h"

#include <QString>
#include <functional>

struct TRunCallbacks {
    // The checked row the run takes next, before its extraction; the list must keep it, since
    // the walk goes on from it.
    std::function<void(TRunRows::RowId row)> RowInHand;
    // Once per checked row, just before the cancel token is looked at: the listener catches up
    // with what it was told (the window handles the rows it was sent, so a Cancel clicked on
    // what it shows stops the run at the next row).
    std::function<void()> Checkpoint;
    // The working path of the row in hand, before it is validated.
    std::function<void(const QString &path)> CurrentPath;
    // The share of checked rows done, 0 to 100, after every checked row.
    std::function<void(int percent)> Progress;
    // After every checked row that was handled (not for the row the run was cancelled at).
    std::function<void(const TRowReport &report)> RowDone;
};

class TRunJournal;

struct TRunOptions {
    // Work out what would happen to every row (validation, names, targets) and report it through
    // RowDone, without creating, moving, converting, packing or logging anything.
    bool DryRun = false;
    // Where every file operation is recorded before it is done, so that the run can be undone;
    // the run ends it. None: nothing is recorded (a dry run records nothing anyway).
    TRunJournal *Journal = nullptr;
    // Rows worked on at once (read, validated, named, converted ahead of the one being placed;
    // the files are still placed one row after the other). 0: one per processor; 1: no workers.
    int Jobs = 0;
    // Looked at once per checked row, after that row's extraction and the checkpoint.
    TCancelToken Cancel{};
    // Leave a book the output folder holds already, whatever the settings say.
    bool SkipPresent = false;
    // The cache of the output folder's identities; empty: the one in the setup's UserDir.
    QString IdentityCache{};
};

class TRunSession {
public:
    TRunSession(const TRunRows &rows, TRunSetup setup, TRunCallbacks callbacks = {}, TRunOptions options = {});
    ~TRunSession();
    TRunSession(const TRunSession &) = delete;
    TRunSession &operator=(const TRunSession &) = delete;

    // The run. Ends at the end of the list or when cancelled, and then writes the log when the
    // setup's SaveLog is on. An error ends it at once: the log is not written, the error goes on
    // to the caller, and the report keeps the rows so far with the error. The scratch folder is
    // removed however it ends.
    // Raises RunAlreadyGoing() when another run is going in this process.
    const TRunReport &Execute();
    // Every checked row the run met, with its outcome; complete however the run ended.
    const TRunReport &Report() const { return m_report; }
    const TRunSetup &Setup() const { return m_setup; }
    // Stops the run at its next checked row; from any thread.
    void Cancel() const { m_options.Cancel.Cancel(); }
    // Where the run keeps its scratch files: below the setup's TempDir, one per process.
    QString ScratchDir() const;

    // True while a run is going in this process: one at a time, as they share the scratch folder.
    static bool IsRunning();
    static QString RunAlreadyGoing();

private:
    struct TRowWalk;
    const TRunRows &m_rows;
    const TRunSetup m_setup;
    TRunCallbacks m_callbacks;
    TRunOptions m_options;
    TRunReport m_report;
};
