#pragma once
// The run's view of the books already in its output folder: the index is built when the first
// book asks (or when the output folder changed meanwhile), then kept up to date with the books
// the run places.

#include "dups/OutputIndex.h"

#include <QString>

class TPresentBooks {
public:
    // `cachePath`: the identity cache (empty: none); `jobs`: threads that read the folder.
    TPresentBooks(QString cachePath, int jobs) : m_cachePath(std::move(cachePath)), m_jobs(jobs) {}

    // What `outputDir` holds of `book`.
    TOutputIndex::TPresence Check(const QString &outputDir, const TBookIdentity &book);
    // The book was placed at `source` (a file, or "archive#entry").
    void Placed(const QString &source, const TBookIdentity &book) { m_index.Add(source, book); }

private:
    QString m_cachePath;
    int m_jobs;
    QString m_folder;
    bool m_built = false;
    TOutputIndex m_index;
};
