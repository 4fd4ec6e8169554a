#pragma once
// A book as an EPUB 3 file, with an NCX beside the navigation document for older readers. The
// same book always gives the same bytes: the only time in the file is the book's own date.

#include <QByteArray>
#include <QString>
#include <libxml/tree.h>

// The EPUB of a loaded FB2 document. Genres are named by the table `genresFile` (genres.list).
// Raises the zip errors of a book too big for an archive without Zip64.
QByteArray EpubFromBook(const xmlDoc *book, const QString &genresFile);
