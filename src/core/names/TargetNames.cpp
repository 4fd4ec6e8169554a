/*
 * Turns a book's record and the settings into its target file name and its sort folder. The
 * IXMLFictionBook overloads read the record with BookRecord and use the global AppSettings.
 */
#include "TargetNames.h"

#include "Pattern.h"
#include "book/ExtractBookInfo.h"
#include "config/Genres.h"
#include "globals/TextTransforms.h"
#include "globals/Trim.h"

QString BookRename(const TBookData &book, const TAppSettings &settings)
{
    // The pattern is expanded, stripped of file-name characters and transliterated when asked.
    // Only then is ".fb2" added, so the extension is never transliterated.
    QString name = RemoveFileNameChars(ExpandPattern(book, QString(), pkName, settings));
    if (settings.TranslitName)
        name = Transliterate(name);
    return name + QStringLiteral(".fb2");
}

QString SortAuthorText(const TBookData &book, const TAppSettings &settings)
{
    QString author;
    if (settings.LastName)
        author = book.LastName;
    if (settings.FirstName)
        author = Trim(author + u' ' + book.FirstName);
    if (settings.MiddleName)
        author = Trim(author + u' ' + book.MiddleName);
    return author;
}

// The book is taken by value, so the genre and CheckSymbol changes stay in this copy.
QString BookSort(TBookData book, const TAppSettings &settings)
{
    const QString author = RemovePunctuation(SortAuthorText(book, settings));
    if (settings.GenreFull)
        book.Genre = FullGenreName(book.Genre);
    book.CheckSymbol();
    QString folder = ExpandPattern(book, author, pkSort, settings);
    if (settings.TranslitDir)
        folder = Transliterate(folder);
    return folder;
}

QString BookRename(const IXMLFictionBook &book) { return BookRename(BookRecord(book), AppSettings); }

QString BookSort(const IXMLFictionBook &book) { return BookSort(BookRecord(book), AppSettings); }
