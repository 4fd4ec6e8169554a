/*
 * Looks the book up in the output folder's index, first building it, or rebuilding it when the
 * folder differs from the one indexed.
 */
#include "dups/PresentBooks.h"

TOutputIndex::TPresence TPresentBooks::Check(const QString &outputDir, const TBookIdentity &book)
{
    if (!m_built || outputDir != m_folder) {
        m_index.Build(outputDir, m_cachePath, m_jobs);
        m_folder = outputDir;
        m_built = true;
    }
    return m_index.Find(book);
}
