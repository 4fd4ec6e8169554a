/*
 * Plans how a book is split into XHTML documents and how its ids and links map across them. Make
 * first lays out the documents: the cover, the title page, each notes body, and text split by
 * section size. It then gives ids to every element that has one and to every section and body, and
 * records which document each sits in. Next it resolves links to file#id hrefs, marking links into
 * notes as note references with back links. Last it builds the table of contents. HrefOf depends
 * on the document map, so ids must be collected before links or navigation are resolved.
 */
#include "epub/EpubPlan.h"

#include "epub/EpubText.h"

#include <QUrl>

namespace epub {

bool IsNotesBody(const xmlNode *body)
{
    // Matched after trimming and lowercasing, so " Notes " counts.
    const QByteArray name = Attribute(body, "name").trimmed().toLower();
    return name == "notes" || name == "comments";
}

namespace {

// The size of an element's document, roughly: its text and some markup per element.
qsizetype EstimatedSize(const xmlNode *node)
{
    // 32 stands for the markup of one element; text nodes add their length.
    qsizetype size = 32;
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            size += EstimatedSize(c);
        else if (c->content)
            size += qsizetype(xmlStrlen(c->content));
    }
    return size;
}

bool HasSubsections(const xmlNode *node)
{
    for (const xmlNode *c = node->children; c; c = c->next)
        if (IsFb2(c, "section"))
            return true;
    return false;
}

// A link the reader can follow out of the book; anything else (a script, a malformed address)
// keeps its text without a link.
QByteArray ExternalHref(const QByteArray &href)
{
    const QUrl url(QString::fromUtf8(href).trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    // mailto needs an address and the web schemes need a host, so "http:page" or any other scheme
    // loses its link.
    const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
    const bool web =
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
        && !url.host().isEmpty();
    return mail || web ? url.toEncoded() : QByteArray();
}

}  // namespace

void TPlan::AddDoc(TDocKind kind, std::vector<TPiece> pieces)
{
    // Indexed by the kind's value, so it must follow TDocKind's order.
    static const char *const kPrefix[] = {"cover", "title", "c", "n"};
    TDoc doc{kind, kPrefix[int(kind)], QString(), std::move(pieces)};
    // Only text and notes documents are numbered, by counting earlier documents of the same kind:
    // the third text document is c0003.xhtml. Cover and title page keep single names.
    if (kind == TDocKind::Text || kind == TDocKind::Notes) {
        int n = 1;
        for (const TDoc &d : Docs)
            n += d.Kind == kind;
        doc.ItemId += QByteArray::number(n).rightJustified(4, '0');
    }
    doc.File = QString::fromLatin1(doc.ItemId) + QStringLiteral(".xhtml");
    Docs.push_back(std::move(doc));
}

void TPlan::PlanSection(const xmlNode *section, int depth)
{
    // A small section, or one without subsections, stays whole. A large one with subsections gets
    // a document for its own head (HeadOnly), and each subsection recurses one level deeper.
    if (EstimatedSize(section) < kSplitSectionFrom || !HasSubsections(section)) {
        AddDoc(TDocKind::Text, {{section, depth, false}});
        return;
    }
    AddDoc(TDocKind::Text, {{section, depth, true}});
    for (const xmlNode *c = section->children; c; c = c->next)
        if (IsFb2(c, "section"))
            PlanSection(c, depth + 1);
}

void TPlan::Make(const xmlNode *root, const TImages &images)
{
    const xmlNode *titleInfo = Child(Child(root, "description"), "title-info");
    // A cover document is planned only when the coverpage image resolves to a kept picture.
    if (const xmlNode *cover = Child(Child(titleInfo, "coverpage"), "image")) {
        if (const TImage *image = images.Find(XlinkHref(cover))) {
            CoverImage = int(image - images.List.data());
            AddDoc(TDocKind::Cover, {});
        }
    }
    std::vector<TPiece> titlePage;
    if (const xmlNode *annotation = Child(titleInfo, "annotation"))
        titlePage.push_back({annotation, 2, false});
    AddDoc(TDocKind::TitlePage, std::move(titlePage));

    for (const xmlNode *body = root ? root->children : nullptr; body; body = body->next) {
        if (!IsFb2(body, "body"))
            continue;
        if (IsNotesBody(body)) {
            AddDoc(TDocKind::Notes, {{body, 1, false}});
            continue;
        }
        // Any element other than a section, such as a title or an epigraph, gives the body a head
        // document at depth 1; its top-level sections start at depth 2.
        bool head = false;
        for (const xmlNode *c = body->children; c; c = c->next)
            head = head || (c->type == XML_ELEMENT_NODE && !IsFb2(c, "section"));
        if (head)
            AddDoc(TDocKind::Text, {{body, 1, true}});
        for (const xmlNode *c = body->children; c; c = c->next)
            if (IsFb2(c, "section"))
                PlanSection(c, 2);
    }

    // Walked in document order, so the first element with a given id keeps it and becomes that
    // id's link target.
    for (int d = 0; d < int(Docs.size()); ++d) {
        for (const TPiece &piece : Docs[size_t(d)].Pieces) {
            const bool notes = Docs[size_t(d)].Kind == TDocKind::Notes;
            if (!piece.HeadOnly) {
                CollectIds(piece.Node, d, notes, false, false);
                continue;
            }
            // A head piece gets the node's own id and document here, while its sections get theirs
            // from their own pieces.
            IdOf(piece.Node);
            m_docOf.insert(piece.Node, d);
            for (const xmlNode *c = piece.Node->children; c; c = c->next)
                if (!IsFb2(c, "section"))
                    CollectIds(c, d, notes, false, false);
        }
    }
    // Must follow id collection, since HrefOf reads each target's document from m_docOf.
    ResolveLinks();

    for (const xmlNode *body = root ? root->children : nullptr; body; body = body->next) {
        if (!IsFb2(body, "body"))
            continue;
        if (!IsNotesBody(body)) {
            BuildNav(body, Nav);
            continue;
        }
        // A notes body appears in the navigation only when it has a title.
        const QByteArray label = FlatText(Child(body, "title"));
        if (!label.isEmpty())
            Nav.push_back({label, HrefOf(body), {}});
    }
}

QByteArray TPlan::NewId(const char *prefix)
{
    QByteArray id;
    // One counter per prefix, skipping ids the book already uses: if the book has "id1", the first
    // NewId("id") gives "id2".
    int &counter = m_counters[QByteArray(prefix)];
    do
        id = prefix + QByteArray::number(++counter);
    while (m_used.contains(id));
    m_used.insert(id);
    return id;
}

QByteArray TPlan::IdOf(const xmlNode *node)
{
    const auto it = Ids.constFind(node);
    if (it != Ids.constEnd())
        return *it;
    QByteArray id = Attribute(node, "id");
    // The book's own id is kept when IsNcName accepts it and it is not taken yet; a duplicate or
    // rejected id gets a fresh one.
    if (IsNcName(id) && !m_used.contains(id))
        m_used.insert(id);
    else
        id = NewId("id");
    Ids.insert(node, id);
    return id;
}

QByteArray TPlan::HrefOf(const xmlNode *node)
{
    // For a node with no recorded document, QHash::value gives 0, the first document.
    return Docs[size_t(m_docOf.value(node))].File.toLatin1() + '#' + IdOf(node);
}

void TPlan::CollectIds(const xmlNode *node, int doc, bool inNotes, bool noteAbove, bool linkAbove)
{
    if (node->type != XML_ELEMENT_NODE)
        return;
    const QByteArray id = Attribute(node, "id");
    const bool section = IsFb2(node, "section") || IsFb2(node, "body");
    // m_targets maps the book's id to the first element that carries it, so a repeated id links to
    // its first holder.
    if (!id.isEmpty() || section) {
        IdOf(node);
        m_docOf.insert(node, doc);
        if (!id.isEmpty() && !m_targets.contains(id))
            m_targets.insert(id, {doc, node});
    }
    // Only the outermost id-carrying section of a notes body is a note; sections nested inside it
    // are part of that note.
    const bool note = inNotes && IsFb2(node, "section") && !id.isEmpty() && !noteAbove;
    if (note)
        Notes.insert(node);
    // A link inside a link is written as text: XHTML has no such thing.
    const bool link = IsFb2(node, "a");
    if (link && !linkAbove)
        m_links.emplace_back(node, doc);
    for (const xmlNode *c = node->children; c; c = c->next)
        CollectIds(c, doc, inNotes, noteAbove || note, linkAbove || link);
}

void TPlan::ResolveLinks()
{
    for (const auto &[a, doc] : m_links) {
        const QByteArray href = XlinkHref(a).trimmed();
        TLink link;
        // A "#id" link to a known target becomes internal or a note reference. An unknown target
        // leaves the default kind and no href, so only its text is written.
        if (href.startsWith('#')) {
            const auto it = m_targets.constFind(href.mid(1));
            if (it != m_targets.constEnd()) {
                link.Href = HrefOf(it->Node);
                if (Notes.contains(it->Node)) {
                    link.Kind = TLinkKind::NoteRef;
                    // Each reference gets its own ref id, but a note's back link goes only to the
                    // first reference found.
                    link.RefId = NewId("ref");
                    if (!BackLinks.contains(it->Node))
                        BackLinks.insert(it->Node, Docs[size_t(doc)].File.toLatin1() + '#' + link.RefId);
                } else
                    link.Kind = TLinkKind::Internal;
            }
        } else {
            link.Href = ExternalHref(href);
            if (!link.Href.isEmpty())
                link.Kind = TLinkKind::External;
        }
        Links.insert(a, link);
    }
    // Emptied so that a second call does not resolve the same links again.
    m_links.clear();
}

void TPlan::BuildNav(const xmlNode *node, std::vector<TNavEntry> &into)
{
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (!IsFb2(c, "section"))
            continue;
        const QByteArray label = FlatText(Child(c, "title"));
        if (label.isEmpty()) {
            BuildNav(c, into);  // its titled subsections stand at its level
            continue;
        }
        // The entry's children are the titled sections below it, collected before it is appended.
        TNavEntry entry{label, HrefOf(c), {}};
        BuildNav(c, entry.Children);
        into.push_back(std::move(entry));
    }
}

}  // namespace epub
