// The package around the content documents: container, package document, navigation
// document, NCX, style sheet, and the archive that holds them.

#include "epub/EpubBook.h"

#include "epub/EpubImages.h"
#include "epub/EpubMetadata.h"
#include "epub/EpubPlan.h"
#include "epub/EpubText.h"
#include "epub/EpubXhtml.h"
#include "zip/ZipBytes.h"

#include <algorithm>

namespace epub {
namespace {

// Text documents are deflated; pictures are compressed already and stored.
constexpr int kDeflateLevel = 6;

// Points readers to OEBPS/content.opf, which must match the name EpubFromBook stores the package
// document under.
const char kContainer[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                          "<rootfiles>\n"
                          "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
                          "</rootfiles>\n"
                          "</container>\n";

// The single style sheet, stored as OEBPS/style.css and listed in the manifest as "style"; the
// navigation document links it by that relative name.
const char kStyle[] = "body { margin: 0 2%; }\n"
                      "p { margin: 0; text-indent: 1.5em; text-align: justify; }\n"
                      "h1, h2, h3, h4, h5, h6 { text-align: center; text-indent: 0; margin: 1em 0 0.5em; }\n"
                      ".titlepage { text-align: center; margin-top: 20%; }\n"
                      ".titlepage p { text-indent: 0; text-align: center; }\n"
                      ".book-author { font-size: 1.2em; }\n"
                      ".cover { text-align: center; }\n"
                      ".cover img { max-width: 100%; max-height: 100%; }\n"
                      ".epigraph { margin: 1em 0 1em 40%; font-style: italic; }\n"
                      ".cite { margin: 1em 5%; }\n"
                      ".annotation { margin: 1em 5%; font-size: 0.9em; }\n"
                      ".poem { margin: 1em 0 1em 15%; }\n"
                      ".stanza { margin: 0.5em 0; }\n"
                      ".v { text-indent: 0; text-align: left; }\n"
                      ".text-author { text-align: right; font-style: italic; text-indent: 0; }\n"
                      ".subtitle, .poem-title, .stanza-title { text-align: center; font-weight: bold; text-indent: 0; "
                      "margin: 0.5em 0; }\n"
                      ".date { text-align: right; text-indent: 0; }\n"
                      ".empty-line { height: 1em; }\n"
                      ".image { text-align: center; margin: 0.5em 0; }\n"
                      ".image img { max-width: 100%; }\n"
                      "table { border-collapse: collapse; margin: 0.5em auto; }\n"
                      "td, th { border: 1px solid; padding: 0.2em 0.4em; }\n"
                      "td p, th p { text-indent: 0; }\n"
                      ".noteref { vertical-align: super; font-size: 0.75em; line-height: 0; }\n"
                      ".note { margin: 0.5em 0; }\n"
                      ".note-title { font-weight: bold; }\n"
                      ".note-back { text-indent: 0; }\n"
                      "nav ol { list-style-type: none; }\n";

// Only the text is escaped; open and close are markup written as they are.
QByteArray Line(const QByteArray &open, const QByteArray &text, const QByteArray &close)
{
    return open + Escaped(text) + close + '\n';
}

// Each person gets a numbered id (author1, author2, … or translator1, …) so that the role and
// file-as meta can refine it. The two calls use different prefixes, so their ids do not clash.
void AppendPeople(QByteArray &opf, const std::vector<TPerson> &people, const char *element, const char *prefix,
                  const char *role)
{
    int n = 0;
    for (const TPerson &p : people) {
        const QByteArray id = prefix + QByteArray::number(++n);
        opf += Line("<dc:" + QByteArray(element) + " id=\"" + id + "\">", p.Name, "</dc:" + QByteArray(element) + '>');
        opf += "<meta refines=\"#" + id + "\" property=\"role\" scheme=\"marc:relators\">" + role + "</meta>\n";
        opf += Line("<meta refines=\"#" + id + "\" property=\"file-as\">", p.FileAs, "</meta>");
    }
}

QByteArray PackageDocument(const TMetadata &m, const TPlan &plan, const TImages &images, const QByteArray &title)
{
    // unique-identifier names the dc:identifier with id "uid" written below. The language goes in
    // unescaped, which the tag syntax LanguageTag enforces allows.
    QByteArray opf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"uid\" "
                     "xml:lang=\""
        + m.Lang + "\">\n<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
    opf += Line("<dc:identifier id=\"uid\">", m.Identifier, "</dc:identifier>");
    // Already replaced by a default when the book has no title.
    opf += Line("<dc:title>", title, "</dc:title>");
    opf += "<dc:language>" + m.Lang + "</dc:language>\n";
    AppendPeople(opf, m.Authors, "creator", "author", "aut");
    AppendPeople(opf, m.Translators, "contributor", "translator", "trl");
    if (!m.Publisher.isEmpty())
        opf += Line("<dc:publisher>", m.Publisher, "</dc:publisher>");
    if (!m.Date.isEmpty())
        opf += "<dc:date>" + m.Date + "</dc:date>\n";
    if (!m.Isbn.isEmpty())
        opf += Line("<dc:identifier id=\"isbn\">", m.Isbn, "</dc:identifier>");
    if (!m.Description.isEmpty())
        opf += Line("<dc:description>", m.Description, "</dc:description>");
    for (const QByteArray &subject : m.Subjects)
        opf += Line("<dc:subject>", subject, "</dc:subject>");
    int n = 0;
    for (const TSeries &s : m.Series) {
        const QByteArray id = "series" + QByteArray::number(++n);
        opf += Line("<meta property=\"belongs-to-collection\" id=\"" + id + "\">", s.Name, "</meta>");
        opf += "<meta refines=\"#" + id + "\" property=\"collection-type\">series</meta>\n";
        if (!s.Number.isEmpty())
            opf += "<meta refines=\"#" + id + "\" property=\"group-position\">" + s.Number + "</meta>\n";
    }
    // The book's own date at midnight UTC, so the output does not depend on the clock: 2010-05-03
    // gives 2010-05-03T00:00:00Z.
    opf += "<meta property=\"dcterms:modified\">" + m.Modified.toString(Qt::ISODate).toLatin1() + "T00:00:00Z</meta>\n";
    // The older cover meta, beside the cover-image property set in the manifest below; CoverImage
    // is negative when no cover was found.
    if (plan.CoverImage >= 0)
        opf += "<meta name=\"cover\" content=\"" + images.List[size_t(plan.CoverImage)].ItemId + "\"/>\n";
    opf += "</metadata>\n<manifest>\n"
           "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
           "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
           "<item id=\"style\" href=\"style.css\" media-type=\"text/css\"/>\n";
    // File names are built from ASCII item ids plus ".xhtml", so toLatin1 loses nothing.
    for (const TDoc &doc : plan.Docs)
        opf += "<item id=\"" + doc.ItemId + "\" href=\"" + doc.File.toLatin1()
            + "\" media-type=\"application/xhtml+xml\"/>\n";
    for (size_t i = 0; i < images.List.size(); ++i) {
        const TImage &image = images.List[i];
        opf += "<item id=\"" + image.ItemId + "\" href=\"" + image.File.toLatin1() + "\" media-type=\""
            + image.MediaType + '"' + (int(i) == plan.CoverImage ? " properties=\"cover-image\"" : "") + "/>\n";
    }
    // toc names the NCX item. The spine follows plan.Docs, and the navigation document is in the
    // manifest but not in the spine.
    opf += "</manifest>\n<spine toc=\"ncx\">\n";
    for (const TDoc &doc : plan.Docs)
        opf += "<itemref idref=\"" + doc.ItemId + "\"/>\n";
    opf += "</spine>\n</package>\n";
    return opf;
}

// Children nest in an ol inside their parent's li. Labels are escaped; hrefs are file#id values
// built from generated ids and are written as they are.
void AppendNavList(QByteArray &out, const std::vector<TNavEntry> &entries)
{
    out += "<ol>\n";
    for (const TNavEntry &e : entries) {
        out += "<li><a href=\"" + e.Href + "\">" + Escaped(e.Label) + "</a>";
        if (!e.Children.empty()) {
            out += '\n';
            AppendNavList(out, e.Children);
        }
        out += "</li>\n";
    }
    out += "</ol>\n";
}

QByteArray NavDocument(const std::vector<TNavEntry> &nav, const TDocHead &head)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\""
        + head.Lang + "\" xml:lang=\"" + head.Lang + "\">\n<head>\n<title>" + head.Title
        + "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n</head>\n<body>\n"
          "<nav epub:type=\"toc\" id=\"toc\">\n<h1>"
        + head.Title + "</h1>\n";
    AppendNavList(out, nav);
    out += "</nav>\n</body>\n</html>\n";
    return out;
}

// Levels of the deepest branch: an empty list gives 0, a flat list 1, one level of children 2.
int NavDepth(const std::vector<TNavEntry> &entries)
{
    int depth = 0;
    for (const TNavEntry &e : entries)
        depth = std::max(depth, 1 + NavDepth(e.Children));
    return depth;
}

// order is shared through the recursion, so playOrder counts depth-first in document order: a
// parent gets n and its first child n+1. The same number also makes each navPoint id unique.
void AppendNavPoints(QByteArray &out, const std::vector<TNavEntry> &entries, int &order)
{
    for (const TNavEntry &e : entries) {
        const QByteArray n = QByteArray::number(++order);
        out += "<navPoint id=\"nav" + n + "\" playOrder=\"" + n + "\"><navLabel><text>" + Escaped(e.Label)
            + "</text></navLabel><content src=\"" + e.Href + "\"/>\n";
        AppendNavPoints(out, e.Children, order);
        out += "</navPoint>\n";
    }
}

// dtb:uid repeats the package identifier. The page counts are zero because no page list is
// written.
QByteArray NcxDocument(const std::vector<TNavEntry> &nav, const TMetadata &m, const TDocHead &head)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\""
        + head.Lang + "\">\n<head>\n<meta name=\"dtb:uid\" content=\"" + Escaped(m.Identifier)
        + "\"/>\n<meta name=\"dtb:depth\" content=\"" + QByteArray::number(NavDepth(nav))
        + "\"/>\n<meta name=\"dtb:totalPageCount\" content=\"0\"/>\n<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n"
          "</head>\n<docTitle><text>"
        + head.Title + "</text></docTitle>\n<navMap>\n";
    int order = 0;
    AppendNavPoints(out, nav, order);
    out += "</navMap>\n</ncx>\n";
    return out;
}

// Names joined with ", "; empty when there are none.
QByteArray Joined(const std::vector<TPerson> &people)
{
    QByteArray text;
    for (const TPerson &p : people)
        text += (text.isEmpty() ? "" : ", ") + p.Name;
    return text;
}

}  // namespace
}  // namespace epub

// The order matters: the images must be read before the plan, which looks up the cover and image
// ids in them. The navigation fallback must be settled before any document is written.
QByteArray EpubFromBook(const xmlDoc *book, const QString &genresFile)
{
    using namespace epub;
    const xmlNode *root = xmlDocGetRootElement(book);
    TMetadata meta;
    meta.Read(root, genresFile);
    TImages images;
    images.Read(root);
    TPlan plan;
    plan.Make(root, images);

    // A package must have a title and a table of contents that leads somewhere.
    const QByteArray title = meta.Title.isEmpty() ? QByteArray("Без названия") : meta.Title;
    // Make always adds a title page, so Docs is never empty: the entry leads to the first text
    // document or, failing that, to the last document.
    if (plan.Nav.empty()) {
        const auto text =
            std::find_if(plan.Docs.begin(), plan.Docs.end(), [](const TDoc &d) { return d.Kind == TDocKind::Text; });
        plan.Nav.push_back({title, (text == plan.Docs.end() ? plan.Docs.back() : *text).File.toLatin1(), {}});
    }
    // The title is escaped once here, and head.Title is used unescaped in the navigation document,
    // the NCX and every content document.
    const TDocHead head{meta.Lang, Escaped(title)};
    TTitlePage titlePage{Escaped(Joined(meta.Authors)), head.Title, {}};
    // Series "S" number 3 and series "T" with no number give "S (3); T".
    for (const TSeries &s : meta.Series)
        titlePage.Series += (titlePage.Series.isEmpty() ? "" : "; ")
            + Escaped(s.Number.isEmpty() ? s.Name : s.Name + " (" + s.Number + ')');

    // Every entry carries the book's modified date at midnight, so the same book gives the same
    // bytes.
    TZipBytes zip(DosDateTime(meta.Modified, QTime(0, 0)));
    // Added first and stored uncompressed, as the EPUB container requires of the mimetype entry.
    zip.AddStored(QStringLiteral("mimetype"), "application/epub+zip");
    zip.AddDeflated(QStringLiteral("META-INF/container.xml"), kContainer, kDeflateLevel);
    zip.AddDeflated(QStringLiteral("OEBPS/content.opf"), PackageDocument(meta, plan, images, title), kDeflateLevel);
    zip.AddDeflated(QStringLiteral("OEBPS/nav.xhtml"), NavDocument(plan.Nav, head), kDeflateLevel);
    zip.AddDeflated(QStringLiteral("OEBPS/toc.ncx"), NcxDocument(plan.Nav, meta, head), kDeflateLevel);
    zip.AddDeflated(QStringLiteral("OEBPS/style.css"), kStyle, kDeflateLevel);
    // Created after the fallback navigation entry is added, so it sees the final plan.
    TXhtmlWriter writer(plan, images);
    for (const TDoc &doc : plan.Docs)
        zip.AddDeflated(QStringLiteral("OEBPS/") + doc.File, writer.Document(doc, head, titlePage), kDeflateLevel);
    // Stored, because pictures are already compressed.
    for (const TImage &image : images.List)
        zip.AddStored(QStringLiteral("OEBPS/") + image.File, image.Bytes);
    return zip.Finish();
}
