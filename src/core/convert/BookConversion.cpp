/*
 * Turns a valid book into one output format per run. PrepareConversion must run first: it picks
 * the kind's style sheet, extension and encoding, loads the style sheet once, and stores any error
 * for the first conversion to raise. EPUB uses no style sheet; other kinds transform a copy of the
 * book's tree, then emit ANSI RTF or UTF-8 lines.
 */
#include "convert/BookConversion.h"

#include "config/AppSettings.h"
#include "config/Folders.h"
#include "convert/RtfAnsiText.h"
#include "epub/EpubBook.h"
#include "fb2/InlineText.h"
#include "files/TextFile.h"
#include "globals/Errors.h"

TConversionKind ConversionKind(int convertType)
{
    switch (convertType) {
    case 0: return {QStringLiteral("txt.xsl"), QStringLiteral(".txt"), false};
    case 1: return {QStringLiteral("html.xsl"), QStringLiteral(".html"), false};
    case 2: return {QStringLiteral("rtf.xsl"), QStringLiteral(".rtf"), true};
    case 3: return {QString(), QStringLiteral(".epub"), false, true};
    // An unknown kind names no style sheet, so PrepareConversion leaves m_style empty and every
    // conversion raises the stored message.
    default: return {QString(), QString(), true};
    }
}

void TBookConversion::PrepareConversion() { PrepareConversion(AppSettings.ConvertType, UtilsDir); }

void TBookConversion::PrepareConversion(int convertType, const QString &utilsDir)
{
    m_kind = ConversionKind(convertType);
    // Cleared first, so preparing again for a kind without a style sheet does not keep the
    // previous one.
    m_style.reset();
    m_genresFile = utilsDir + QStringLiteral("genres.list");
    m_styleError =
        QStringLiteral("Не выбран формат конвертации (значение %1): выберите его в настройках").arg(convertType);
    if (m_kind.StyleSheet.isEmpty())
        return;
    try {
        // Load errors are kept, not raised, so preparing never fails.
        m_style = XsltLoadStyleSheet(utilsDir + m_kind.StyleSheet);
    } catch (const EOrvane &e) {
        m_styleError = e.Message();
    }
}

namespace {
QString WithExtension(const QString &newName, const QString &extension)
{
    for (const QChar c : newName)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/'))
            throw EOrvane(QStringLiteral("Invalid characters in path"));
    // The last dot ends the stem: "a.b.fb2" with ".txt" gives "a.b.txt", and "book" gives
    // "book.txt".
    const qsizetype dot = newName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? newName : newName.left(dot)) + extension;
}
}  // namespace

QString ConvertedFileName(const QString &newName, int convertType)
{
    return WithExtension(newName, ConversionKind(convertType).Extension);
}

QString TBookConversion::ConvertedName(const QString &newName) const
{
    return WithExtension(newName, m_kind.Extension);
}

QByteArray TBookConversion::ConvertedData(const IXMLFictionBook &book) const
{
    // Checked before the style sheet, since the EPUB kind loads none.
    if (m_kind.Epub)
        return EpubFromBook(book->DomDocument(), m_genresFile);
    if (!m_style)
        throw EOrvane(m_styleError);
    // The book as its XML text would parse, with the elements reading it created; copied, since
    // the transformation may change its source and the run's tree must stay as it is.
    XmlDocPtr work = XmlRootElementCopy(book->DomDocument(), &HoldsInlineText);
    if (!work)
        throw EOrvane(QStringLiteral("Out of memory"));
    const QByteArray result = XsltTransformUtf8(std::move(work), m_style.get());
    // The RTF kind gets Windows-1251 escapes; txt and html stay UTF-8.
    if (m_kind.Ansi)
        return RtfAnsiText(result);
    return Utf8TextLinesData(result);
}

QString TBookConversion::ConvertBook(const IXMLFictionBook &book, const QString &folder, const QString &newName)
{
    const QString name = ConvertedName(newName);
    // The book stays: a new converted file needs no flush; one it replaces is flushed first.
    SaveFileData(folder + name, ConvertedData(book), false);
    return name;
}
