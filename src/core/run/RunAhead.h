#pragma once
// Workers that do the work of the next rows (RowWork) while the run's own thread places the row
// in hand: every file-system step stays with that thread, in list order, so names, clashes, the
// log and cancellation come out exactly as in a run that does one row after the other. The rows in
// flight are bounded in number and in bytes, so memory stays bounded whatever the list's length
// and a big book does not multiply; small books queue deep enough that a worker seldom sleeps.

#include "rows/RunRows.h"
#include "run/RowWork.h"

#include <memory>

class TRunAhead {
public:
    // `workers` threads; none: the run does every row in hand.
    TRunAhead(int workers, const TBookConversion &conversion);
    ~TRunAhead();  // lets the rows being worked on finish and drops the rest
    TRunAhead(const TRunAhead &) = delete;
    TRunAhead &operator=(const TRunAhead &) = delete;

    bool Enabled() const;
    // Whether a row of `size` bytes may be queued now: while the rows in flight stay under a fixed
    // number and size; a row alone always (one book may exceed the size).
    bool HasRoom(qint64 size) const;
    // How many rows may be queued or worked on at once.
    int Window() const;
    // True when the row's work is queued, in progress or done and not yet taken.
    bool Holds(TRunRows::RowId row) const;

    // `input.Entry.FileSize` counts against the bytes in flight.
    void Submit(TRunRows::RowId row, TRowInput input);
    // The row's work, once done; null when it was never submitted. Work of rows submitted before
    // it and not taken (rows unchecked or removed meanwhile) is dropped.
    std::unique_ptr<TRowWork> Take(TRunRows::RowId row);
    // Work the run is done with. A worker's goes back to it to be freed before its next row: its
    // book's tree was allocated by that thread, which frees it without contending for another
    // thread's heap (a worker holds at most the rows it prepared, so this stays bounded too).
    void Dispose(std::unique_ptr<TRowWork> work);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The number of workers of a run asked for with `jobs` (0: one per processor): none for 1.
int RunWorkers(int jobs);
