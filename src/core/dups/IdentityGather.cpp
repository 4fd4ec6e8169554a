/*
 * Splits the rows into units: a loose row alone, or a run of consecutive rows from one archive.
 * The calling thread and up to jobs − 1 others take units from a shared counter, each with its own
 * row reader. Each row is reported through done from whichever thread read it.
 */
#include "dups/IdentityGather.h"

#include "dups/RowIdentity.h"
#include "rows/RowReport.h"

#include <thread>
#include <vector>

void GatherIdentities(const QList<TListEntry> &rows, int jobs, const TIdentityDone &done,
                      const std::atomic_bool *cancel)
{
    // Units of work: a loose file, or a run of rows of one archive.
    std::vector<int> starts;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TListEntry &e = rows[i];
        // Example: rows a.fb2, z.zip#1, z.zip#2, y.zip#1 give starts 0, 1, 3, then the end marker
        // 4.
        if (i == 0 || !e.InArchive || !rows[i - 1].InArchive || rows[i - 1].ArchivePath != e.ArchivePath)
            starts.push_back(i);
    }
    starts.push_back(int(rows.size()));
    std::atomic<size_t> nextUnit{0};
    const auto work = [&] {
        TRowIdentityReader reader;
        for (;;) {
            const size_t unit = nextUnit.fetch_add(1);
            if (unit + 1 >= starts.size())
                return;
            for (int i = starts[unit]; i < starts[unit + 1]; ++i) {
                if (cancel && cancel->load())
                    return;
                TIdentityText text;
                const TBookIdentity identity = reader.Read(rows[i], &text);
                // done runs on several threads at once, but each row index reaches it only once.
                done(i, identity, text);
            }
        }
    };
    // There are never more threads than units. With no rows the bound still gives one thread,
    // whose work returns at once.
    const int threads = qBound(1, jobs, int(starts.size()) - 1);
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &t : workers)
        t.join();
}

QString IdentitySourceText(const TListEntry &entry) { return RowSource(entry); }
