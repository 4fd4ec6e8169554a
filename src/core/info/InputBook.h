#pragma once
// Reading a book that a command-line verb names (list/BookInputs.h): a loose file from its path,
// an archive entry from memory, so that nothing is extracted to read it.

#include "fb2/fictionbook_21.h"
#include "list/BookInputs.h"

#include <QString>

class TZipArchive;

// ValidateBook's verdict and four-line text, with the schema of `utilsDir`; an entry the archive
// cannot give is invalid with the archive's error. Throws only what ValidateBook throws (no
// usable schema).
bool ValidateInputBook(const TBookInput &book, TZipArchive &zip, QString &errorText, const QString &utilsDir);

// The loaded book, as OpenBookDocument loads it (`descriptionOnly`: as OpenBookDescription);
// its load errors name the book by TBookInput::Name.
IXMLFictionBook OpenInputBook(const TBookInput &book, TZipArchive &zip, bool descriptionOnly = false);
