#pragma once
// Where every part of a book goes in the EPUB: its content documents, the id of every element
// a link or the navigation points at, what each link becomes, and the navigation tree. Made
// before any document is written, so that a link finds its target in a later document.

#include "epub/EpubImages.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <libxml/tree.h>
#include <vector>

namespace epub {

// A document over this size (its text and markup, roughly) is split at its subsections.
constexpr qsizetype kSplitSectionFrom = 300 * 1024;

enum class TDocKind { Cover, TitlePage, Text, Notes };

// One part of a document: an element of a body with what is below it.
struct TPiece {
    const xmlNode *Node;
    int Depth;  // of its title: 1 for a body, 2 for a top-level section
    bool HeadOnly;  // a section split at its subsections: its own content without them
};

struct TDoc {
    TDocKind Kind;
    QByteArray ItemId;
    QString File;
    std::vector<TPiece> Pieces;
};

enum class TLinkKind { None, Internal, NoteRef, External };
struct TLink {
    TLinkKind Kind = TLinkKind::None;
    QByteArray Href;  // as the XHTML's href
    QByteArray RefId;  // a note reference's own id, the target of the note's back-link
};

struct TNavEntry {
    QByteArray Label;
    QByteArray Href;
    std::vector<TNavEntry> Children;
};

struct TPlan {
    std::vector<TDoc> Docs;  // in reading order
    QHash<const xmlNode *, QByteArray> Ids;  // element -> its id in the XHTML
    QHash<const xmlNode *, TLink> Links;
    QSet<const xmlNode *> Notes;  // the sections that become footnotes
    QHash<const xmlNode *, QByteArray> BackLinks;  // note -> the href of its first reference
    std::vector<TNavEntry> Nav;
    int CoverImage = -1;  // index into the images; -1: no cover

    void Make(const xmlNode *root, const TImages &images);

private:
    struct TTarget {
        int Doc;
        const xmlNode *Node;
    };
    void AddDoc(TDocKind kind, std::vector<TPiece> pieces);
    void PlanSection(const xmlNode *section, int depth);
    void CollectIds(const xmlNode *node, int doc, bool inNotes, bool noteAbove, bool linkAbove);
    QByteArray NewId(const char *prefix);
    QByteArray IdOf(const xmlNode *node);
    QByteArray HrefOf(const xmlNode *node);
    void ResolveLinks();
    void BuildNav(const xmlNode *node, std::vector<TNavEntry> &into);

    QHash<QByteArray, TTarget> m_targets;  // FB2 id -> its element
    QHash<const xmlNode *, int> m_docOf;  // element with an id -> its document
    QSet<QByteArray> m_used;  // ids taken in the XHTML
    std::vector<std::pair<const xmlNode *, int>> m_links;  // in reading order, with their documents
    QHash<QByteArray, int> m_counters;  // of the ids made, by prefix
};

// Whether a body holds notes: its name is "notes" or "comments".
bool IsNotesBody(const xmlNode *body);

}  // namespace epub
