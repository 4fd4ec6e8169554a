#pragma once
// The XHTML content documents of an EPUB: the elements of FB2 bodies as XHTML.

#include "epub/EpubImages.h"
#include "epub/EpubPlan.h"

#include <QByteArray>

namespace epub {

// What every content document says about the book.
struct TDocHead {
    QByteArray Lang;  // a well-formed language tag
    QByteArray Title;  // escaped
};

// The title page's own lines, escaped: authors, title, series.
struct TTitlePage {
    QByteArray Authors;
    QByteArray Title;
    QByteArray Series;
};

class TXhtmlWriter {
public:
    TXhtmlWriter(const TPlan &plan, const TImages &images) : m_plan(plan), m_images(images) {}

    // The whole document, from the XML declaration on.
    QByteArray Document(const TDoc &doc, const TDocHead &head, const TTitlePage &titlePage);

private:
    void Open(const char *tag, const xmlNode *node, const char *cls = nullptr, const char *epubType = nullptr);
    void Close(const char *tag);
    void Piece(const TPiece &piece);
    void Section(const xmlNode *section, int depth, bool headOnly);
    void Note(const xmlNode *section, int depth);
    void Heading(const xmlNode *title, int depth);
    void TitleLines(const xmlNode *title);
    void Block(const xmlNode *node, int depth);
    void Blocks(const xmlNode *parent, int depth);
    void Poem(const xmlNode *poem, int depth);
    void Table(const xmlNode *table);
    void Image(const xmlNode *image, bool block);
    void Inline(const xmlNode *node);
    void Inlines(const xmlNode *parent);
    void Link(const xmlNode *a);
    void Text(const xmlNode *node);

    const TPlan &m_plan;
    const TImages &m_images;
    QByteArray m_out;
    bool m_inLink = false;
};

}  // namespace epub
