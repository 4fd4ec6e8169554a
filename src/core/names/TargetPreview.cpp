/*
 * Works out where a book would go without touching any file: the renamed or given name, the sort
 * folder, the converted name, and ".zip" when archiving.
 */
#include "TargetPreview.h"

#include "TargetNames.h"
#include "convert/BookConversion.h"
#include "files/RunPaths.h"

TTargetPreview PreviewTarget(const TBookData &book, const QString &fileName, const TAppSettings &settings)
{
    TTargetPreview target;
    // Renaming comes first, so ConvertedFileName works on the renamed name.
    target.FileName = settings.Rename ? BookRename(book, settings) : fileName;
    if (settings.Sort)
        target.Folder = SortedFolder(QString(), BookSort(book, settings));
    if (settings.Convert)
        target.FileName = ConvertedFileName(target.FileName, settings.ConvertType);
    // An EPUB is an archive already: it is placed as it is.
    if (settings.Archive && !(settings.Convert && ConversionKind(settings.ConvertType).Epub))
        target.FileName += QStringLiteral(".zip");
    return target;
}
