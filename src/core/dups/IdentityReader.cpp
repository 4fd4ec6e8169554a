/*
 * Computes a book's identity from a stream of bytes. Every chunk handed to Add goes into the
 * content hash and the size. Once the first four bytes are in, the chunks also go to a libxml2
 * push parser, whose SAX callbacks forward to the reader's state. That state tracks element depth
 * to pick, from the first title-info and document-info, the first author's last name, the title,
 * the id, the version and the date. It halts the parser when the description closes or after a
 * size limit. Finish turns what was collected into a TBookIdentity; FileIdentity and BytesIdentity
 * feed a whole file or buffer through one reader.
 */
#include "dups/IdentityReader.h"

#include "xml/XmlServices.h"

#include <QDate>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A description ends long before this; a file whose description has not ended by then is
// hashed, but not parsed further.
constexpr qsizetype kHeadLimit = qsizetype(8) << 20;
// Longer texts are no ids, versions, names or titles worth comparing in full.
constexpr qsizetype kFieldLimit = 1024;

enum class TField { None, LastName, Title, Id, Version, DateText };

bool Is(const xmlChar *name, const char *wanted)
{
    return std::strcmp(reinterpret_cast<const char *>(name), wanted) == 0;
}

}  // namespace

// Shared by the reader and the parser callbacks, which reach it through the parser context's
// private pointer.
struct TIdentityReader::TState {
    TSha256 hash;
    qint64 size = 0;
    xmlParserCtxtPtr parser = nullptr;
    bool parsing = true;  // the description has not ended yet
    // Bytes given to the parser so far; once this reaches kHeadLimit the parser gets no more.
    qsizetype parsed = 0;
    QByteArray head;  // the first bytes, until the parser starts

    int depth = 0;
    bool inDescription = false;
    bool inTitleInfo = false;  // the description's first title-info
    bool inDocumentInfo = false;
    bool titleInfoSeen = false;
    bool documentInfoSeen = false;
    int authors = 0;  // title-info's authors met so far
    bool rootIsBook = false;
    bool described = false;  // the description ended
    TField field = TField::None;
    QByteArray lastName, title, id, version, dateValue, dateText;
    bool hasDate = false;

    ~TState() { FreeParser(); }

    void Open();

    void FreeParser()
    {
        if (!parser)
            return;
        if (parser->myDoc)
            xmlFreeDoc(parser->myDoc);
        parser->myDoc = nullptr;
        xmlFreeParserCtxt(parser);
        parser = nullptr;
    }

    QByteArray *Target()
    {
        switch (field) {
        case TField::LastName: return &lastName;
        case TField::Title: return &title;
        case TField::Id: return &id;
        case TField::Version: return &version;
        case TField::DateText: return &dateText;
        case TField::None: break;
        }
        return nullptr;
    }

    void Start(const xmlChar *name, int nbAttributes, const xmlChar **attributes)
    {
        ++depth;
        // The depth is raised before these tests: 1 is the root, 2 its children, 3 the
        // description's sections.
        if (depth == 1) {
            rootIsBook = Is(name, "FictionBook");
            return;
        }
        if (depth == 2) {
            // Every depth-2 element resets this flag, so fields are collected only inside a
            // description element directly under the root.
            inDescription = Is(name, "description");
            return;
        }
        if (!inDescription)
            return;
        if (depth == 3) {
            // The seen flags stop a later title-info or document-info from being read again.
            inTitleInfo = !titleInfoSeen && Is(name, "title-info");
            inDocumentInfo = !documentInfoSeen && Is(name, "document-info");
            titleInfoSeen = titleInfoSeen || inTitleInfo;
            documentInfoSeen = documentInfoSeen || inDocumentInfo;
            return;
        }
        if (inTitleInfo) {
            if (depth == 4 && Is(name, "author"))
                ++authors;
            else if (depth == 4 && Is(name, "book-title"))
                field = TField::Title;
            else if (depth == 5 && authors == 1 && Is(name, "last-name"))
                field = TField::LastName;
        } else if (inDocumentInfo && depth == 4) {
            if (Is(name, "id")) {
                field = TField::Id;
            } else if (Is(name, "version")) {
                field = TField::Version;
            } else if (Is(name, "date") && !hasDate) {
                hasDate = true;
                field = TField::DateText;
                // SAX2 attributes: local name, prefix, URI, value start, value end.
                for (int i = 0; i < nbAttributes; ++i) {
                    // Each attribute takes five pointers. An unprefixed attribute named value
                    // supplies the date, its bytes running from the value-start pointer to the
                    // value-end pointer.
                    const xmlChar **a = attributes + 5 * i;
                    if (!a[1] && Is(a[0], "value"))
                        dateValue = QByteArray(reinterpret_cast<const char *>(a[3]), int(a[4] - a[3]));
                }
            }
        }
        // If the chosen field already holds text, a repeated element such as a second id is
        // ignored.
        if (const QByteArray *target = Target(); target && !target->isEmpty())
            field = TField::None;  // the first occurrence counts
    }

    void End()
    {
        // Every close ends collection, including the close of an element nested inside a field.
        field = TField::None;
        // End runs before the depth drops, so depth 3 here means a section of the description is
        // closing.
        if (depth == 3) {
            inTitleInfo = inDocumentInfo = false;
        } else if (depth == 2 && inDescription) {
            inDescription = false;
            described = true;
            parsing = false;
            // Stopping makes the current xmlParseChunk return nonzero, and Add reads that as the
            // end of parsing.
            xmlStopParser(parser);
        }
        --depth;
    }

    void Text(const xmlChar *text, int length)
    {
        QByteArray *target = Target();
        // Each field keeps at most kFieldLimit bytes: with 1000 bytes stored and 100 arriving,
        // only 24 are appended.
        if (target && target->size() < kFieldLimit)
            target->append(reinterpret_cast<const char *>(text), qMin<qsizetype>(length, kFieldLimit - target->size()));
    }

    qint32 Date() const
    {
        // The date attribute's value comes first and the element's text is the fallback. Each is
        // trimmed and cut to ten characters, so "2010-05-03T12:00" parses as 2010-05-03. If
        // neither is a valid date the result is 0.
        for (const QByteArray &text : {dateValue, dateText}) {
            const QDate date = QDate::fromString(QString::fromUtf8(text).trimmed().left(10), Qt::ISODate);
            if (date.isValid())
                return qint32(date.toJulianDay());
        }
        return 0;
    }
};

namespace {

TIdentityReader::TState *StateOf(void *ctx)
{
    // Valid only after Open has stored the state in the context's private pointer.
    return static_cast<TIdentityReader::TState *>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void OnStart(void *ctx, const xmlChar *localname, const xmlChar *, const xmlChar *, int, const xmlChar **,
             int nbAttributes, int, const xmlChar **attributes)
{
    StateOf(ctx)->Start(localname, nbAttributes, attributes);
}
void OnEnd(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *) { StateOf(ctx)->End(); }
void OnText(void *ctx, const xmlChar *text, int length) { StateOf(ctx)->Text(text, length); }
// Swallows structured errors; a malformed book shows only as a description that never ended.
void Quiet(void *, xmlErrorPtr) {}

}  // namespace

void TIdentityReader::TState::Open()
{
    InitXmlServices();
    xmlSAXHandler sax;
    // Zeroing first leaves every handler not set below null. xmlSAXVersion then fills in the SAX2
    // defaults, which make libxml2 call the namespace-aware element callbacks.
    std::memset(&sax, 0, sizeof sax);
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = OnStart;
    sax.endElementNs = OnEnd;
    sax.characters = OnText;
    sax.cdataBlock = OnText;
    sax.ignorableWhitespace = nullptr;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.serror = Quiet;
    sax.warning = nullptr;
    sax.error = nullptr;
    // The first four bytes go in at creation so the parser can detect the encoding from them.
    parser = xmlCreatePushParserCtxt(&sax, nullptr, head.constData(), int(head.size()), nullptr);
    if (!parser) {
        // Without a parser the book is still hashed, but it names nothing.
        parsing = false;
        return;
    }
    parser->_private = this;
    xmlCtxtUseOptions(parser, XmlParseOptions());
}

TIdentityReader::TIdentityReader() : d(std::make_unique<TState>()) {}
TIdentityReader::~TIdentityReader() = default;

void TIdentityReader::Add(const char *data, qsizetype size)
{
    d->hash.Add(data, size_t(size));
    d->size += size;
    if (d->parsing && !d->parser) {
        // The parser tells the encoding by the first four bytes: it starts once they are here.
        const qsizetype take = qMin<qsizetype>(size, 4 - d->head.size());
        d->head.append(data, take);
        data += take;
        size -= take;
        // A book shorter than four bytes never opens the parser.
        if (d->head.size() < 4)
            return;
        d->Open();
    }
    // The parser takes pieces of at most this size: its chunk length is an int.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    while (d->parsing && size > 0) {
        const int n = int(qMin(size, kPiece));
        if (xmlParseChunk(d->parser, data, n, 0) != 0)
            d->parsing = false;  // stopped at the description's end, or not well-formed before it
        d->parsed += n;
        data += n;
        size -= n;
        // The limit is checked after each piece, so the parser may receive up to one piece past
        // kHeadLimit. Hashing goes on regardless.
        if (d->parsed >= kHeadLimit)
            d->parsing = false;
    }
}

TBookIdentity TIdentityReader::Finish(TIdentityText *text)
{
    TBookIdentity identity;
    // hash.Finish fills the content key; if it returns false the identity is marked Unreadable.
    identity.State = d->hash.Finish(identity.Content) ? TIdentityState::Read : TIdentityState::Unreadable;
    identity.Size = d->size;
    // The collected fields are separate byte arrays, so the parser can be freed before they are
    // read.
    d->FreeParser();
    const QString id = QString::fromUtf8(d->id).trimmed();
    const QString version = QString::fromUtf8(d->version).trimmed();
    // Only what a complete description says counts: a book cut off inside it names nothing.
    if (d->rootIsBook && d->described) {
        identity.Version = ParseBookVersion(version);
        identity.Date = d->Date();
        if (!id.isEmpty()) {
            identity.HasDocument = true;
            // The document key is computed from the id, the first author's last name and the
            // title; a book without an id gets no key.
            identity.Document = DocumentKey(id, QString::fromUtf8(d->lastName), QString::fromUtf8(d->title));
        }
        if (text) {
            text->Id = id;
            text->Version = version;
        }
    }
    return identity;
}

TBookIdentity FileIdentity(const QString &path, TIdentityText *text)
{
    TBookIdentity unreadable;
    unreadable.State = TIdentityState::Unreadable;
    // O_CLOEXEC keeps the descriptor from passing to child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unreadable;
    struct stat st {};
    // Directories, pipes and other non-regular files count as unreadable.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable;
    }
    TIdentityReader reader;
    static constexpr size_t kBuffer = size_t(1) << 17;
    std::unique_ptr<char[]> buffer(new char[kBuffer]);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), kBuffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A read interrupted by a signal is retried. Any other error discards what has been
            // hashed so far.
            if (errno == EINTR)
                continue;
            ::close(fd);
            return unreadable;
        }
        reader.Add(buffer.get(), qsizetype(n));
    }
    ::close(fd);
    return reader.Finish(text);
}

TBookIdentity BytesIdentity(const QByteArray &bytes, TIdentityText *text)
{
    TIdentityReader reader;
    // Add cuts the buffer into parser pieces itself, so one call is enough.
    reader.Add(bytes.constData(), bytes.size());
    return reader.Finish(text);
}
