/*
 * Keeps the scratch files of the last m_keep descriptions. Add appends a record, skipping one with
 * neither folder nor file, and removes the oldest records beyond the limit. Discard removes one
 * record's files at once. Remove deletes the folder tree but spares the extracted file while any
 * record left in the list names it.
 */
#include "info/DescriptionHistory.h"

#include "files/DeleteFolderTree.h"

#include <QFile>

// A keep of zero or below still keeps one.
TDescriptionHistory::TDescriptionHistory(int keep) : m_keep(qMax(1, keep)) {}

void TDescriptionHistory::Add(const TEntryInfo &info)
{
    const TFiles files{info.Book.Folder, info.Extracted};
    if (files.Folder.isEmpty() && files.Extracted.isEmpty())
        return;
    m_kept.append(files);
    while (m_kept.size() > m_keep)
        Remove(m_kept.takeFirst());
}

void TDescriptionHistory::Discard(const TEntryInfo &info) { Remove({info.Book.Folder, info.Extracted}); }

QStringList TDescriptionHistory::Folders() const
{
    QStringList folders;
    for (const TFiles &f : m_kept)
        if (!f.Folder.isEmpty())
            folders << f.Folder;
    return folders;
}

void TDescriptionHistory::Remove(const TFiles &files) const
{
    // The same archive entry described again was extracted to the same file.
    bool extractedKept = false;
    // takeFirst has already taken the record out, so only the records that remain count. If the
    // same entry is described three times with keep 2, dropping the first leaves the shared
    // extracted file in place.
    for (const TFiles &kept : m_kept)
        extractedKept = extractedKept || kept.Extracted == files.Extracted;
    if (!files.Folder.isEmpty())
        DeleteFolderTree(files.Folder);
    if (!files.Extracted.isEmpty() && !extractedKept)
        QFile::remove(files.Extracted);
}
