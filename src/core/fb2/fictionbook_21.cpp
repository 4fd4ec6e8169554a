/*
 * Sets up the binding catalogue of FB2 2.1 as static class objects and loads books into libxml2
 * trees wrapped for it. Each class row names its base, its factory, the child elements it
 * registers and the lists it hosts; collection rows also give an item tag and item class. Every
 * loader parses with blank text kept, throws EOrvane with the parser's message when parsing fails,
 * and then calls DropBookBlankText. BookFromDom wraps the tree in a TBookDocument whose one
 * top-level registration maps FictionBook to TXMLFictionBook, and asks it for the root's node.
 */
#include "fb2/fictionbook_21.h"

#include <QUrl>

#include "fb2/BookDocument.h"
#include "fb2/InlineText.h"
#include "globals/Errors.h"
#include "xml/XmlServices.h"

// The catalogue: for each binding class, its base, the child elements it registers (element
// name -> class, in registration order) and the lists it hosts (item tag -> list class).
// Children that no row registers get the plain node class.

namespace {
using C = TNodeClass;
// The two bases the rows use. Collection is the base of every row that names an item class: the
// table, tr, coverpage, sequence and output-document-class rows, and all list classes made by the
// macro below.
const TNodeClass *const Node = &TXMLNode::Class;
const TNodeClass *const Collection = &TXMLNodeCollection::Class;

// The inline elements of styled text and named styles.
const std::vector<TNodeClass::Child> InlineMarkup{
    {"strong", &TXMLStyleType::Class}, {"emphasis", &TXMLStyleType::Class},      {"style", &TXMLNamedStyleType::Class},
    {"a", &TXMLLinkType::Class},       {"strikethrough", &TXMLStyleType::Class}, {"sub", &TXMLStyleType::Class},
    {"sup", &TXMLStyleType::Class},    {"code", &TXMLStyleType::Class},          {"image", &TXMLImageType::Class}};
}  // namespace

// ---- element classes: name, base, factory, registered children, hosted lists[, items] ----
const C TXMLFictionBook::Class{
    "TXMLFictionBook",
    Node,
    &MakeNode<TXMLFictionBook>,
    {{"stylesheet", &TXMLStylesheet::Class},
     {"description", &TXMLDescription::Class},
     {"body", &TXMLBody::Class},
     {"binary", &TXMLBinary::Class}},
    {{"binary", &TXMLBinaryList::Class}, {"body", &TXMLBodyList::Class}, {"stylesheet", &TXMLStylesheetList::Class}}};

// Registers no children, so every element below a stylesheet gets the plain node class.
const C TXMLStylesheet::Class{"TXMLStylesheet", Node, &MakeNode<TXMLStylesheet>, {}, {}};

// custom-info and output are registered as children and also hosted as lists; the other four are
// hosted as single children only.
const C TXMLDescription::Class{
    "TXMLDescription",
    Node,
    &MakeNode<TXMLDescription>,
    {{"title-info", &TXMLTitleinfoType::Class},
     {"src-title-info", &TXMLTitleinfoType::Class},
     {"document-info", &TXMLDocumentinfo::Class},
     {"publish-info", &TXMLPublishinfo::Class},
     {"custom-info", &TXMLCustominfo::Class},
     {"output", &TXMLShareInstructionType::Class}},
    {{"custom-info", &TXMLCustominfoList::Class}, {"output", &TXMLShareInstructionTypeList::Class}}};

// The same tag can appear as a registered child and as a hosted list, as author, sequence and
// translator do here; genre is only hosted, as a list of plain nodes.
const C TXMLTitleinfoType::Class{"TXMLTitleinfoType",
                                 Node,
                                 &MakeNode<TXMLTitleinfoType>,
                                 {{"author", &TXMLAuthorType::Class},
                                  {"book-title", &TXMLTextFieldType::Class},
                                  {"annotation", &TXMLAnnotationType::Class},
                                  {"keywords", &TXMLTextFieldType::Class},
                                  {"date", &TXMLDateType::Class},
                                  {"coverpage", &TXMLCoverpage::Class},
                                  {"translator", &TXMLAuthorType::Class},
                                  {"sequence", &TXMLSequenceType::Class}},
                                 {{"author", &TXMLAuthorTypeList::Class},
                                  {"genre", &TXMLGenreTypeList::Class},
                                  {"sequence", &TXMLSequenceTypeList::Class},
                                  {"translator", &TXMLAuthorTypeList::Class}}};

// email and home-page are hosted only as lists whose items are plain nodes.
const C TXMLAuthorType::Class{"TXMLAuthorType",
                              Node,
                              &MakeNode<TXMLAuthorType>,
                              {{"first-name", &TXMLTextFieldType::Class},
                               {"middle-name", &TXMLTextFieldType::Class},
                               {"last-name", &TXMLTextFieldType::Class},
                               {"nickname", &TXMLTextFieldType::Class}},
                              {{"email", &TXMLString_List::Class}, {"home-page", &TXMLString_List::Class}}};

const C TXMLTextFieldType::Class{"TXMLTextFieldType", Node, &MakeNode<TXMLTextFieldType>, {}, {}};

// p and subtitle both map to TXMLPType, but only p is hosted as a list.
const C TXMLAnnotationType::Class{"TXMLAnnotationType",
                                  Node,
                                  &MakeNode<TXMLAnnotationType>,
                                  {{"p", &TXMLPType::Class},
                                   {"poem", &TXMLPoemType::Class},
                                   {"cite", &TXMLCiteType::Class},
                                   {"subtitle", &TXMLPType::Class},
                                   {"table", &TXMLTableType::Class}},
                                  {{"p", &TXMLPTypeList::Class}}};

// Takes the shared inline markup list, as TXMLPType and TXMLNamedStyleType do, so the three accept
// the same children.
const C TXMLStyleType::Class{"TXMLStyleType", Node, &MakeNode<TXMLStyleType>, InlineMarkup, {}};

// title and date are single children, while epigraph, stanza and text-author are also hosted as
// lists.
const C TXMLPoemType::Class{"TXMLPoemType",
                            Node,
                            &MakeNode<TXMLPoemType>,
                            {{"title", &TXMLTitleType::Class},
                             {"epigraph", &TXMLEpigraphType::Class},
                             {"stanza", &TXMLStanza::Class},
                             {"date", &TXMLDateType::Class},
                             {"text-author", &TXMLPType::Class}},
                            {{"epigraph", &TXMLEpigraphTypeList::Class},
                             {"stanza", &TXMLStanzaList::Class},
                             {"text-author", &TXMLPTypeList::Class}}};

// Registers only p, so an empty-line inside a title gets the plain node class.
const C TXMLTitleType::Class{"TXMLTitleType", Node, &MakeNode<TXMLTitleType>, {{"p", &TXMLPType::Class}}, {}};

const C TXMLEpigraphType::Class{"TXMLEpigraphType",
                                Node,
                                &MakeNode<TXMLEpigraphType>,
                                {{"p", &TXMLPType::Class},
                                 {"poem", &TXMLPoemType::Class},
                                 {"cite", &TXMLCiteType::Class},
                                 {"text-author", &TXMLPType::Class}},
                                {{"text-author", &TXMLPTypeList::Class}}};

const C TXMLCiteType::Class{"TXMLCiteType",
                            Node,
                            &MakeNode<TXMLCiteType>,
                            {{"p", &TXMLPType::Class},
                             {"poem", &TXMLPoemType::Class},
                             {"subtitle", &TXMLPType::Class},
                             {"table", &TXMLTableType::Class},
                             {"text-author", &TXMLPType::Class}},
                            {{"text-author", &TXMLPTypeList::Class}}};

// A collection of tr items of class TXMLTr; a table child other than tr gets the plain node class.
const C TXMLTableType::Class{"TXMLTableType", Collection, &MakeNode<TXMLTableType>, {{"tr", &TXMLTr::Class}}, {}, "tr",
                             &TXMLTr::Class};

// Its cells are TXMLPType items under the td tag; th is not registered here, so a th cell gets the
// plain node class.
const C TXMLTr::Class{"TXMLTr", Collection, &MakeNode<TXMLTr>, {{"td", &TXMLPType::Class}},
                      {},       "td",       &TXMLPType::Class};

// v lines are TXMLPType items hosted as a list; subtitle maps to the same class.
const C TXMLStanza::Class{"TXMLStanza",
                          Node,
                          &MakeNode<TXMLStanza>,
                          {{"title", &TXMLTitleType::Class}, {"subtitle", &TXMLPType::Class}, {"v", &TXMLPType::Class}},
                          {{"v", &TXMLPTypeList::Class}}};

const C TXMLDateType::Class{"TXMLDateType", Node, &MakeNode<TXMLDateType>, {}, {}};

// A collection of image items; the cover is read from these children.
const C TXMLCoverpage::Class{
    "TXMLCoverpage", Collection,           &MakeNode<TXMLCoverpage>, {{"image", &TXMLImageType::Class}}, {},
    "image",         &TXMLImageType::Class};

const C TXMLImageType::Class{"TXMLImageType", Node, &MakeNode<TXMLImageType>, {}, {}};

// Nests recursively: a sequence element may hold sequence elements of this same class.
const C TXMLSequenceType::Class{"TXMLSequenceType",
                                Collection,
                                &MakeNode<TXMLSequenceType>,
                                {{"sequence", &TXMLSequenceType::Class}},
                                {},
                                "sequence",
                                &TXMLSequenceType::Class};

// author and src-url are hosted as lists, the rest as single children; history reuses the
// annotation class.
const C TXMLDocumentinfo::Class{"TXMLDocumentinfo",
                                Node,
                                &MakeNode<TXMLDocumentinfo>,
                                {{"author", &TXMLAuthorType::Class},
                                 {"program-used", &TXMLTextFieldType::Class},
                                 {"date", &TXMLDateType::Class},
                                 {"src-ocr", &TXMLTextFieldType::Class},
                                 {"history", &TXMLAnnotationType::Class}},
                                {{"author", &TXMLAuthorTypeList::Class}, {"src-url", &TXMLString_List::Class}}};

// Only sequence is hosted as a list here.
const C TXMLPublishinfo::Class{"TXMLPublishinfo",
                               Node,
                               &MakeNode<TXMLPublishinfo>,
                               {{"book-name", &TXMLTextFieldType::Class},
                                {"publisher", &TXMLTextFieldType::Class},
                                {"city", &TXMLTextFieldType::Class},
                                {"isbn", &TXMLTextFieldType::Class},
                                {"sequence", &TXMLSequenceType::Class}},
                               {{"sequence", &TXMLSequenceTypeList::Class}}};

const C TXMLCustominfo::Class{"TXMLCustominfo", Node, &MakeNode<TXMLCustominfo>, {}, {}};

// part and output-document-class are each registered as a child and hosted as a list.
const C TXMLShareInstructionType::Class{
    "TXMLShareInstructionType",
    Node,
    &MakeNode<TXMLShareInstructionType>,
    {{"part", &TXMLPartShareInstructionType::Class}, {"output-document-class", &TXMLOutPutDocumentType::Class}},
    {{"output-document-class", &TXMLOutPutDocumentTypeList::Class},
     {"part", &TXMLPartShareInstructionTypeList::Class}}};

const C TXMLPartShareInstructionType::Class{
    "TXMLPartShareInstructionType", Node, &MakeNode<TXMLPartShareInstructionType>, {}, {}};

// A collection whose items are part elements.
const C TXMLOutPutDocumentType::Class{"TXMLOutPutDocumentType",
                                      Collection,
                                      &MakeNode<TXMLOutPutDocumentType>,
                                      {{"part", &TXMLPartShareInstructionType::Class}},
                                      {},
                                      "part",
                                      &TXMLPartShareInstructionType::Class};

// image and title are single children of a body; epigraph and section are also hosted as lists.
const C TXMLBody::Class{"TXMLBody",
                        Node,
                        &MakeNode<TXMLBody>,
                        {{"image", &TXMLImageType::Class},
                         {"title", &TXMLTitleType::Class},
                         {"epigraph", &TXMLEpigraphType::Class},
                         {"section", &TXMLSectionType::Class}},
                        {{"epigraph", &TXMLEpigraphTypeList::Class}, {"section", &TXMLSectionTypeList::Class}}};

// Sections register sections of their own class, so nesting has no fixed depth; empty-line is not
// registered and gets the plain node class.
const C TXMLSectionType::Class{"TXMLSectionType",
                               Node,
                               &MakeNode<TXMLSectionType>,
                               {{"title", &TXMLTitleType::Class},
                                {"epigraph", &TXMLEpigraphType::Class},
                                {"image", &TXMLImageType::Class},
                                {"annotation", &TXMLAnnotationType::Class},
                                {"section", &TXMLSectionType::Class},
                                {"p", &TXMLPType::Class},
                                {"poem", &TXMLPoemType::Class},
                                {"subtitle", &TXMLPType::Class},
                                {"cite", &TXMLCiteType::Class},
                                {"table", &TXMLTableType::Class}},
                               {{"epigraph", &TXMLEpigraphTypeList::Class}, {"section", &TXMLSectionTypeList::Class}}};

// No children registered; every element below a binary gets the plain node class.
const C TXMLBinary::Class{"TXMLBinary", Node, &MakeNode<TXMLBinary>, {}, {}};

// TXMLStyleType is its base, and it shares the same inline markup children.
const C TXMLPType::Class{"TXMLPType", &TXMLStyleType::Class, &MakeNode<TXMLPType>, InlineMarkup, {}};

const C TXMLNamedStyleType::Class{"TXMLNamedStyleType", Node, &MakeNode<TXMLNamedStyleType>, InlineMarkup, {}};

// Inside a link, strong, emphasis and style map to TXMLStyleLinkType while the other inline
// elements keep their plain style classes; a nested a is not registered.
const C TXMLLinkType::Class{"TXMLLinkType",
                            Node,
                            &MakeNode<TXMLLinkType>,
                            {{"strong", &TXMLStyleLinkType::Class},
                             {"emphasis", &TXMLStyleLinkType::Class},
                             {"style", &TXMLStyleLinkType::Class},
                             {"strikethrough", &TXMLStyleType::Class},
                             {"sub", &TXMLStyleType::Class},
                             {"sup", &TXMLStyleType::Class},
                             {"code", &TXMLStyleType::Class},
                             {"image", &TXMLImageType::Class}},
                            {}};

// Registers only strong, emphasis and style, each of its own class; sub, sup, code or image inside
// them get the plain node class.
const C TXMLStyleLinkType::Class{"TXMLStyleLinkType",
                                 Node,
                                 &MakeNode<TXMLStyleLinkType>,
                                 {{"strong", &TXMLStyleLinkType::Class},
                                  {"emphasis", &TXMLStyleLinkType::Class},
                                  {"style", &TXMLStyleLinkType::Class}},
                                 {}};

// ---- hosted list classes: the item class; the host gives the item tag ----
#define ORVANE_FB2_LIST(Name, Item)                                                                                    \
    const C TXML##Name::Class{"TXML" #Name, Collection, &MakeNode<TXML##Name>, {}, {}, nullptr, Item};
// Each list class has no registered children, no hosted lists and a null item tag, which the host
// row supplies; GenreTypeList and String_List hold plain nodes.
ORVANE_FB2_LIST(StylesheetList, &TXMLStylesheet::Class)
ORVANE_FB2_LIST(AuthorTypeList, &TXMLAuthorType::Class)
ORVANE_FB2_LIST(EpigraphTypeList, &TXMLEpigraphType::Class)
ORVANE_FB2_LIST(StanzaList, &TXMLStanza::Class)
ORVANE_FB2_LIST(SequenceTypeList, &TXMLSequenceType::Class)
ORVANE_FB2_LIST(CustominfoList, &TXMLCustominfo::Class)
ORVANE_FB2_LIST(ShareInstructionTypeList, &TXMLShareInstructionType::Class)
ORVANE_FB2_LIST(PartShareInstructionTypeList, &TXMLPartShareInstructionType::Class)
ORVANE_FB2_LIST(OutPutDocumentTypeList, &TXMLOutPutDocumentType::Class)
ORVANE_FB2_LIST(BodyList, &TXMLBody::Class)
ORVANE_FB2_LIST(SectionTypeList, &TXMLSectionType::Class)
ORVANE_FB2_LIST(BinaryList, &TXMLBinary::Class)
ORVANE_FB2_LIST(PTypeList, &TXMLPType::Class)
ORVANE_FB2_LIST(GenreTypeList, Node)
ORVANE_FB2_LIST(String_List, Node)
#undef ORVANE_FB2_LIST

QString TXMLPType::PlainText() const
{
    // Iterative, so a deeply nested paragraph cannot exhaust the stack.
    QByteArray text;
    // Walks the subtree without recursion. It descends into any element with children; after a
    // text node or an empty element it climbs until a node has a next sibling or the paragraph is
    // reached. <p>a<strong>b</strong>c</p> gives "abc": no blank is added between elements, unlike
    // FlatText. A paragraph with no children gives an empty string.
    const xmlNode *paragraph = DomNode();
    const xmlNode *node = paragraph->children;
    while (node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content)
                text += reinterpret_cast<const char *>(node->content);
        } else if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        // Climbing stops at the paragraph itself, which ends the walk instead of stepping to the
        // paragraph's own siblings.
        while (node != paragraph && !node->next)
            node = node->parent;
        node = node == paragraph ? nullptr : node->next;
    }
    return QString::fromUtf8(text);
}

// Load errors reach the caller as the EOrvane thrown by LoadBookDom.
IXMLFictionBook OpenBookDocument(const QString &fileName) { return BookFromDom(LoadBookDom(fileName)); }

bool IsBooksDescription(const xmlNode *closed)
{
    // True only for an element whose parent is the document's top element and for which
    // IsChildFor(root, closed, "description") holds.
    const xmlNode *root = closed->parent;
    return root && root->type == XML_ELEMENT_NODE && root->parent && root->parent->type == XML_DOCUMENT_NODE
        && IsChildFor(root, closed, "description");
}

IXMLFictionBook OpenBookDescription(const QString &fileName)
{
    XmlParseError error;
    // IsBooksDescription is passed to XmlLoadFileHead; the tree it gives gets the same blank
    // dropping and binding as a full load.
    XmlDocPtr dom = XmlLoadFileHead(fileName, error, XmlBlanks::Keep, &IsBooksDescription);
    if (!dom)
        throw EOrvane(error.LoadMessage());
    DropBookBlankText(dom.get());
    return BookFromDom(std::move(dom));
}

XmlDocPtr LoadBookDom(const QString &fileName)
{
    XmlParseError error;
    // Blank text is kept by the parser so that DropBookBlankText can choose per element, keeping
    // the blanks between words inside inline markup.
    XmlDocPtr dom = XmlLoadFile(fileName, error, XmlBlanks::Keep);
    if (!dom)
        throw EOrvane(error.LoadMessage());
    DropBookBlankText(dom.get());
    return dom;
}

XmlDocPtr LoadBookDom(const QByteArray &data, const QString &fileName)
{
    XmlParseError error;
    // The file name, turned into a fully encoded file URL, is passed to the parser along with the
    // bytes.
    XmlDocPtr dom =
        XmlLoadBytes(data, QUrl::fromLocalFile(fileName).toString(QUrl::FullyEncoded), error, XmlBlanks::Keep);
    if (!dom)
        throw EOrvane(error.LoadMessage());
    DropBookBlankText(dom.get());
    return dom;
}

IXMLFictionBook BookFromDom(XmlDocPtr dom)
{
    // The loop keeps overwriting, so the last element child of the document becomes the root;
    // comments and processing instructions around it are passed over.
    xmlNode *rootElement = nullptr;
    for (xmlNode *n = dom->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            rootElement = n;
    // The document takes ownership of the tree; the one registration maps a top-level FictionBook
    // element to TXMLFictionBook.
    auto document = std::make_shared<TBookDocument>(
        std::move(dom), std::vector<TNodeClass::Child>{{"FictionBook", &TXMLFictionBook::Class}});
    auto *book = rootElement ? dynamic_cast<TXMLFictionBook *>(document->NodeFor(rootElement)) : nullptr;
    // A missing root, or one the document does not bind as TXMLFictionBook, ends in this
    // exception.
    if (!book)
        throw EOrvane(QStringLiteral("Interface not supported"));
    // The book node is returned together with a share of the document that owns it.
    return IXMLFictionBook(document, book);
}
