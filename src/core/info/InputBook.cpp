#include "info/InputBook.h"

#include "globals/Errors.h"
#include "validate/ValidateBook.h"
#include "zip/ZipArchive.h"

namespace {

// The entry's bytes. The archive stays open for the next entry of it: a verb goes through the
// entries of one archive in a row.
QByteArray EntryBytes(const TListEntry &entry, TZipArchive &zip)
{
    if (!zip.IsOpen() || zip.FileName != entry.ArchivePath) {
        zip.FileName = entry.ArchivePath;
        zip.OpenArchive(TZipArchive::omRead);
    }
    QByteArray data;
    if (!zip.ReadEntry(entry.EntryIndex, entry.StoredPath + entry.FileName, data))
        throw EOrvane(QStringLiteral("В архиве \"%1\" нет записи \"%2\"")
                          .arg(entry.ArchivePath, entry.StoredPath + entry.FileName));
    return data;
}

}  // namespace

bool ValidateInputBook(const TBookInput &book, TZipArchive &zip, QString &errorText, const QString &utilsDir)
{
    if (!book.Entry.InArchive)
        return ValidateBook(book.Name, errorText, utilsDir);
    QByteArray data;
    try {
        data = EntryBytes(book.Entry, zip);
    } catch (const EOrvane &e) {
        // As for a loose file that cannot be read: a verdict, not an error.
        errorText = e.Message();
        return false;
    }
    return ValidatedBookTree(data, book.Name, errorText, utilsDir) != nullptr;
}

IXMLFictionBook OpenInputBook(const TBookInput &book, TZipArchive &zip, bool descriptionOnly)
{
    if (!book.Entry.InArchive)
        return descriptionOnly ? OpenBookDescription(book.Name) : OpenBookDocument(book.Name);
    return BookFromDom(LoadBookDom(EntryBytes(book.Entry, zip), book.Name));
}
