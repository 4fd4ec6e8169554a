/*
 * Turns one planned document of an FB2 tree into a complete XHTML content document. Document
 * writes the head and then, by kind, the cover image, the title page lines or the pieces; pieces
 * descend through Section, Block and Inline, which follow FB2's block and inline levels, and every
 * step appends to the one buffer m_out. Each opened element looks up the id the plan gave its
 * node, and links take their hrefs from the plan, so the plan must be made before any document is
 * written. m_inLink keeps anchors from nesting: a link met inside another becomes a span.
 */
#include "epub/EpubXhtml.h"

#include "epub/EpubText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace epub {

namespace {

const char *Name(const xmlNode *node) { return reinterpret_cast<const char *>(node->name); }

// A positive count of columns or rows a cell spans; empty for anything else.
QByteArray Span(const QByteArray &value)
{
    // Accepts only a trimmed integer from 2 to 1000: "3 " gives "3", while "1", "0", "1001" or "x"
    // give empty and the attribute is left out.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n > 1 && n <= 1000 ? QByteArray::number(n) : QByteArray();
}

// FB2's align and valign of a table cell as a style, which XHTML takes instead of them.
QByteArray CellStyle(const xmlNode *cell)
{
    // Case-insensitive; values outside the lists are ignored. align="Center" with valign="top"
    // gives "text-align: center; vertical-align: top;".
    QByteArray style;
    const QByteArray align = Attribute(cell, "align").trimmed().toLower();
    if (align == "left" || align == "right" || align == "center" || align == "justify")
        style += "text-align: " + align + ";";
    const QByteArray valign = Attribute(cell, "valign").trimmed().toLower();
    if (valign == "top" || valign == "middle" || valign == "bottom" || valign == "baseline")
        style += (style.isEmpty() ? "" : " ") + QByteArray("vertical-align: ") + valign + ";";
    return style;
}

bool HasLink(const xmlNode *node)
{
    // Searches the whole subtree for an FB2 a element; Note uses it so that a title already
    // holding a link is not wrapped in the back-link anchor.
    for (const xmlNode *c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (IsFb2(c, "a") || HasLink(c)))
            return true;
    return false;
}

// The inline elements of FB2 and their XHTML.
struct TInlineTag {
    const char *fb2;
    const char *xhtml;
};
// Any FB2 inline element not listed here, and any element outside FB2, is written as a span.
constexpr TInlineTag kInlineTags[] = {
    {"strong", "strong"}, {"emphasis", "em"}, {"strikethrough", "s"}, {"sub", "sub"},
    {"sup", "sup"},       {"code", "code"},   {"style", "span"},
};

}  // namespace

QByteArray TXhtmlWriter::Document(const TDoc &doc, const TDocHead &head, const TTitlePage &titlePage)
{
    // Cleared first, and handed back by the exchange below, so the one writer can be reused for
    // each document.
    m_out.clear();
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
             "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"";
    // Lang goes in unescaped and Title already escaped, as TDocHead keeps them.
    m_out += head.Lang + "\" xml:lang=\"" + head.Lang + "\">\n<head>\n<title>" + head.Title
        + "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n</head>\n<body>\n";
    switch (doc.Kind) {
    case TDocKind::Cover: {
        // Indexes the images with the plan's cover index, so a cover document needs CoverImage
        // set; -1 cast to size_t is out of range.
        const TImage &cover = m_images.List[size_t(m_plan.CoverImage)];
        m_out += "<section epub:type=\"cover\" class=\"cover\"><img src=\"" + cover.File.toLatin1() + "\" alt=\""
            + head.Title + "\"/></section>\n";
        break;
    }
    case TDocKind::TitlePage:
        m_out += "<section epub:type=\"titlepage\" class=\"titlepage\">\n";
        if (!titlePage.Authors.isEmpty())
            m_out += "<p class=\"book-author\">" + titlePage.Authors + "</p>\n";
        m_out += "<h1 class=\"book-title\">" + titlePage.Title + "</h1>\n";
        if (!titlePage.Series.isEmpty())
            m_out += "<p class=\"book-series\">" + titlePage.Series + "</p>\n";
        // The title page's pieces go inside the titlepage section, after the author, title and
        // series lines.
        for (const TPiece &piece : doc.Pieces)
            Piece(piece);
        m_out += "</section>\n";
        break;
    case TDocKind::Text:
    case TDocKind::Notes:
        for (const TPiece &piece : doc.Pieces)
            Piece(piece);
        break;
    }
    m_out += "</body>\n</html>\n";
    return std::exchange(m_out, QByteArray());
}

// Attributes come out as epub:type, id, class, and the tag always ends with '>', which Table chops
// off to add its own attributes. An id is written only when the plan gave this node one; cls and
// epubType are written unescaped and come from literals or FB2 element names.
void TXhtmlWriter::Open(const char *tag, const xmlNode *node, const char *cls, const char *epubType)
{
    m_out += '<';
    m_out += tag;
    if (epubType) {
        m_out += " epub:type=\"";
        m_out += epubType;
        m_out += '"';
    }
    const auto id = m_plan.Ids.constFind(node);
    if (id != m_plan.Ids.constEnd())
        m_out += " id=\"" + *id + '"';
    if (cls) {
        m_out += " class=\"";
        m_out += cls;
        m_out += '"';
    }
    m_out += '>';
}

void TXhtmlWriter::Close(const char *tag)
{
    m_out += "</";
    m_out += tag;
    m_out += ">\n";
}

void TXhtmlWriter::Piece(const TPiece &piece)
{
    // Bodies and sections go to Section with the piece's HeadOnly flag; any other node is written
    // as a block.
    if (IsFb2(piece.Node, "body") || IsFb2(piece.Node, "section"))
        Section(piece.Node, piece.Depth, piece.HeadOnly);
    else
        Block(piece.Node, piece.Depth);
}

void TXhtmlWriter::Section(const xmlNode *section, int depth, bool headOnly)
{
    // A section the plan made a note becomes an aside wherever it is reached from.
    if (m_plan.Notes.contains(section)) {
        Note(section, depth);
        return;
    }
    Open("section", section, IsFb2(section, "body") ? "body" : nullptr);
    m_out += '\n';
    // Titles become headings at this depth and the other children go one level deeper. With
    // headOnly the subsections are skipped, as they are written as pieces of their own.
    for (const xmlNode *c = section->children; c; c = c->next) {
        if (IsFb2(c, "title"))
            Heading(c, depth);
        else if (IsFb2(c, "section")) {
            if (!headOnly)
                Section(c, depth + 1, false);
        } else
            Block(c, depth + 1);
    }
    Close("section");
}

// A note: a footnote that readers show where it is referred to, with a link back to the
// first reference (on its title when it has one of its own).
void TXhtmlWriter::Note(const xmlNode *section, int depth)
{
    // An empty back-link means none is written: backDone starts true. Otherwise the first title
    // with no link of its own is wrapped in the back-link; a note whose title holds a link, or
    // that has no title, gets a closing paragraph with the back-link instead.
    const QByteArray back = m_plan.BackLinks.value(section);
    Open("aside", section, "note", "footnote");
    m_out += '\n';
    bool backDone = back.isEmpty();
    for (const xmlNode *c = section->children; c; c = c->next) {
        if (IsFb2(c, "title")) {
            Open("div", c, "note-title");
            const bool linked = !backDone && !HasLink(c);
            if (linked) {
                m_out += "<a href=\"" + back + "\">";
                m_inLink = true;
            }
            TitleLines(c);
            if (linked) {
                m_out += "</a>";
                m_inLink = false;
                backDone = true;
            }
            Close("div");
        } else if (IsFb2(c, "section"))
            Section(c, depth + 1, false);
        else
            Block(c, depth + 1);
    }
    if (!backDone)
        m_out += "<p class=\"note-back\"><a href=\"" + back + "\">\xE2\x86\xA9</a></p>\n";
    Close("aside");
}

void TXhtmlWriter::Heading(const xmlNode *title, int depth)
{
    // Depth is clamped to 1..6, so depth 8 gives h6 and depth 0 gives h1.
    const char tag[3] = {'h', char('0' + std::clamp(depth, 1, 6)), 0};
    Open(tag, title, "title");
    TitleLines(title);
    Close(tag);
}

// The paragraphs of a title as lines of one heading.
void TXhtmlWriter::TitleLines(const xmlNode *title)
{
    // Text children are written as they are; every element after the first is preceded by <br/>,
    // and an empty-line adds only that break, so <p>A</p><empty-line/><p>B</p> gives
    // "A<br/><br/>B".
    bool first = true;
    for (const xmlNode *c = title->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) {
            Text(c);
            continue;
        }
        if (!first)
            m_out += "<br/>";
        first = false;
        if (IsFb2(c, "empty-line"))
            continue;
        // A line gets a span only when the plan gave its paragraph an id, so a link to that
        // paragraph still has a target.
        const bool span = m_plan.Ids.contains(c);
        if (span)
            Open("span", c);
        Inlines(c);
        if (span)
            m_out += "</span>";
    }
}

void TXhtmlWriter::Blocks(const xmlNode *parent, int depth)
{
    for (const xmlNode *c = parent->children; c; c = c->next)
        Block(c, depth);
}

void TXhtmlWriter::Block(const xmlNode *node, int depth)
{
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        // Text straight in a section (a book no schema checked) is a paragraph of its own.
        if (node->content && !QByteArray(reinterpret_cast<const char *>(node->content)).trimmed().isEmpty()) {
            m_out += "<p>";
            Text(node);
            m_out += "</p>\n";
        }
        return;
    }
    if (node->type != XML_ELEMENT_NODE)
        return;
    const char *name = Name(node);
    // Passing the node's own name makes this a pure namespace test: an element outside FB2 falls
    // through to the last branch, which drops its tag but keeps its content.
    const bool fb2 = IsFb2(node, name);
    if (fb2 && !std::strcmp(name, "p")) {
        Open("p", node);
        Inlines(node);
        Close("p");
    } else if (fb2
               && (!std::strcmp(name, "subtitle") || !std::strcmp(name, "text-author") || !std::strcmp(name, "v")
                   || !std::strcmp(name, "date"))) {
        // The class is the FB2 element name, one of subtitle, text-author, v or date.
        Open("p", node, name);
        Inlines(node);
        Close("p");
    } else if (fb2 && !std::strcmp(name, "empty-line")) {
        Open("div", node, "empty-line");
        Close("div");
    } else if (fb2 && (!std::strcmp(name, "epigraph") || !std::strcmp(name, "cite"))) {
        Open("blockquote", node, name);
        m_out += '\n';
        Blocks(node, depth);
        Close("blockquote");
    } else if (fb2 && !std::strcmp(name, "annotation")) {
        Open("div", node, name);
        m_out += '\n';
        Blocks(node, depth);
        Close("div");
    } else if (fb2 && (!std::strcmp(name, "poem") || !std::strcmp(name, "stanza"))) {
        Poem(node, depth);
    } else if (fb2 && !std::strcmp(name, "title")) {
        Open("div", node, "title");
        TitleLines(node);
        Close("div");
    } else if (fb2 && !std::strcmp(name, "table")) {
        Table(node);
    } else if (fb2 && !std::strcmp(name, "image")) {
        Image(node, true);
    } else if (fb2 && (!std::strcmp(name, "section") || !std::strcmp(name, "body"))) {
        Section(node, depth, false);
    } else if (fb2 && !std::strcmp(name, "a")) {
        // A link met at block level is wrapped in a paragraph, as XHTML does not allow a bare a in
        // a section.
        m_out += "<p>";
        Link(node);
        m_out += "</p>\n";
    } else {
        // Unknown elements keep their children, written as blocks at the same depth.
        Blocks(node, depth);
    }
}

void TXhtmlWriter::Poem(const xmlNode *poem, int depth)
{
    // Poem and stanza share this code; only the class names differ. A stanza's v lines reach Block
    // and become paragraphs of class v.
    Open("div", poem, IsFb2(poem, "poem") ? "poem" : "stanza");
    m_out += '\n';
    for (const xmlNode *c = poem->children; c; c = c->next) {
        if (IsFb2(c, "title")) {
            Open("div", c, IsFb2(poem, "poem") ? "poem-title" : "stanza-title");
            TitleLines(c);
            Close("div");
        } else
            Block(c, depth);
    }
    Close("div");
}

void TXhtmlWriter::Table(const xmlNode *table)
{
    Open("table", table);
    m_out += '\n';
    // Only tr children of the table and th or td cells of a row are written; anything else between
    // them is skipped.
    for (const xmlNode *tr = table->children; tr; tr = tr->next) {
        if (!IsFb2(tr, "tr"))
            continue;
        Open("tr", tr);
        for (const xmlNode *cell = tr->children; cell; cell = cell->next) {
            const bool th = IsFb2(cell, "th");
            if (!th && !IsFb2(cell, "td"))
                continue;
            const char *tag = th ? "th" : "td";
            Open(tag, cell);
            // Removes the '>' that Open wrote, so colspan, rowspan and style join the same start
            // tag.
            m_out.chop(1);
            for (const char *attribute : {"colspan", "rowspan"}) {
                const QByteArray n = Span(Attribute(cell, attribute));
                if (!n.isEmpty())
                    m_out += QByteArray(" ") + attribute + "=\"" + n + '"';
            }
            const QByteArray style = CellStyle(cell);
            if (!style.isEmpty())
                m_out += " style=\"" + style + '"';
            m_out += '>';
            Inlines(cell);
            m_out += "</";
            m_out += tag;
            m_out += '>';
        }
        Close("tr");
    }
    Close("table");
}

void TXhtmlWriter::Image(const xmlNode *image, bool block)
{
    // A block image always gets a div, which carries the id. An inline image whose picture is
    // missing gets a span only when it has an id, so links to it still resolve; when the picture
    // is found, the id goes on the img itself.
    const TImage *picture = m_images.Find(XlinkHref(image).trimmed());
    if (block)
        Open("div", image, "image");
    else if (!picture && m_plan.Ids.contains(image))
        Open("span", image);
    if (picture) {
        m_out += "<img";
        if (!block) {
            const auto id = m_plan.Ids.constFind(image);
            if (id != m_plan.Ids.constEnd())
                m_out += " id=\"" + *id + '"';
        }
        // The alt text is escaped here, as it comes straight from the FB2 attribute.
        m_out += " src=\"" + picture->File.toLatin1() + "\" alt=\"" + Escaped(Attribute(image, "alt")) + "\"/>";
    } else if (!block && m_plan.Ids.contains(image))
        m_out += "</span>";
    if (block)
        Close("div");
}

void TXhtmlWriter::Inlines(const xmlNode *parent)
{
    for (const xmlNode *c = parent->children; c; c = c->next)
        Inline(c);
}

void TXhtmlWriter::Text(const xmlNode *node)
{
    // Other node types, comments among them, write nothing; xmlStrlen gives the length in bytes
    // for AppendEscaped.
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
        AppendEscaped(m_out, reinterpret_cast<const char *>(node->content), xmlStrlen(node->content));
}

void TXhtmlWriter::Inline(const xmlNode *node)
{
    if (node->type != XML_ELEMENT_NODE) {
        Text(node);
        return;
    }
    if (IsFb2(node, "a")) {
        Link(node);
        return;
    }
    if (IsFb2(node, "image")) {
        Image(node, false);
        return;
    }
    const char *tag = "span";
    // Unlisted elements keep the span tag. A span without an id is left out and only its content
    // is written, so an unknown FB2 element costs no markup.
    if (node->ns && IsFb2(node, Name(node)))
        for (const TInlineTag &t : kInlineTags)
            if (!std::strcmp(Name(node), t.fb2))
                tag = t.xhtml;
    const bool plain = !std::strcmp(tag, "span") && !m_plan.Ids.contains(node);
    if (!plain)
        Open(tag, node);
    Inlines(node);
    if (!plain) {
        m_out += "</";
        m_out += tag;
        m_out += '>';
    }
}

void TXhtmlWriter::Link(const xmlNode *a)
{
    const auto it = m_plan.Links.constFind(a);
    // A nested link, a node the plan did not record, and a link of kind None all become spans,
    // which still carry any id the plan gave the node.
    if (m_inLink || it == m_plan.Links.constEnd() || it->Kind == TLinkKind::None) {
        Open("span", a);
        Inlines(a);
        m_out += "</span>";
        return;
    }
    const auto own = m_plan.Ids.constFind(a);
    if (it->Kind == TLinkKind::NoteRef) {
        // A note reference's a must carry RefId, the target of the note's back-link, so any id of
        // the FB2 element goes on an empty span just before it.
        if (own != m_plan.Ids.constEnd())
            m_out += "<span id=\"" + *own + "\"></span>";
        m_out += "<a epub:type=\"noteref\" class=\"noteref\" id=\"" + it->RefId + '"';
    } else {
        m_out += "<a";
        if (own != m_plan.Ids.constEnd())
            m_out += " id=\"" + *own + '"';
    }
    m_out += " href=\"" + Escaped(it->Href) + "\">";
    // Set while the anchor's content is written, so a link inside it turns into a span.
    m_inLink = true;
    Inlines(a);
    m_inLink = false;
    m_out += "</a>";
}

}  // namespace epub
