/*
 * Reads an FB2 element tree built by libxml2 and writes XML text for the EPUB output. Element
 * tests match both the local name and the FB2 namespace URI, so an element with the right name in
 * another namespace, or in none, is never taken. Attribute values come from the attribute's first
 * child node. AppendEscaped walks the UTF-8 bytes and copies runs of ordinary bytes whole,
 * breaking a run only where it writes an entity or drops a character. FlatText and IsNcName decode
 * to QString to collapse white space and to classify letters.
 */
#include "epub/EpubText.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace epub {

namespace {
const char kFb2Namespace[] = "http://www.gribuser.ru/xml/fictionbook/2.0";
const char kXlinkNamespace[] = "http://www.w3.org/1999/xlink";

const char *Str(const xmlChar *s) { return reinterpret_cast<const char *>(s); }

// Depth-first over text and CDATA children. A blank goes before each child element so that the
// words of two paragraphs do not join; FlatText's simplified() later folds the extra blanks, so a
// title <p>One</p><p>Two</p> gives " One Two" here and "One Two" in the end.
void CollectText(const xmlNode *node, QByteArray &out)
{
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content)
                out += Str(c->content);
        } else if (c->type == XML_ELEMENT_NODE) {
            out += ' ';  // paragraphs of a title are words apart
            CollectText(c, out);
        }
    }
}
}  // namespace

// Null-safe; an element without a namespace never matches.
bool IsFb2(const xmlNode *node, const char *localName)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href
        && std::strcmp(Str(node->name), localName) == 0 && std::strcmp(Str(node->ns->href), kFb2Namespace) == 0;
}

const xmlNode *Child(const xmlNode *parent, const char *localName)
{
    if (!parent)
        return nullptr;
    for (const xmlNode *c = parent->children; c; c = c->next)
        if (IsFb2(c, localName))
            return c;
    return nullptr;
}

// Namespaced attributes such as xml:lang are skipped, so only a bare name matches; the value is
// the content of the attribute's first child node.
QByteArray Attribute(const xmlNode *node, const char *name)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return {};
    for (const xmlAttr *a = node->properties; a; a = a->next)
        if (!a->ns && std::strcmp(Str(a->name), name) == 0 && a->children && a->children->content)
            return QByteArray(Str(a->children->content));
    return {};
}

// An href in the XLink namespace wins; the plain href is read only when no such attribute is
// found.
QByteArray XlinkHref(const xmlNode *node)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return {};
    for (const xmlAttr *a = node->properties; a; a = a->next)
        if (a->ns && a->ns->href && std::strcmp(Str(a->name), "href") == 0
            && std::strcmp(Str(a->ns->href), kXlinkNamespace) == 0 && a->children && a->children->content)
            return QByteArray(Str(a->children->content));
    return Attribute(node, "href");
}

// Null gives an empty result instead of a crash.
QByteArray FlatText(const xmlNode *node)
{
    if (!node)
        return {};
    QByteArray text;
    CollectText(node, text);
    return QString::fromUtf8(text).simplified().toUtf8();
}

// Recursive, and the node itself must not be null. Only space, tab, CR and LF count as blank, so
// any other character, a non-breaking space included, is content; an FB2 image counts even though
// it holds no text.
bool HasContent(const xmlNode *node)
{
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            for (const xmlChar *p = c->content; p && *p; ++p)
                if (!std::strchr(" \t\r\n", *p))
                    return true;
        } else if (c->type == XML_ELEMENT_NODE && (IsFb2(c, "image") || HasContent(c)))
            return true;
    }
    return false;
}

void AppendEscaped(QByteArray &out, const char *utf8, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8);
    const unsigned char *end = p + size;
    const unsigned char *run = p;  // the bytes copied as they are start here
    const auto flush = [&](const unsigned char *upTo) { out.append(reinterpret_cast<const char *>(run), upTo - run); };
    // Each pass either leaves the byte in the current run or ends the run at it. For "a<b" the run
    // "a" is flushed, "&lt;" appended, and the run restarts at "b" for the final flush.
    while (p < end) {
        const unsigned char c = *p;
        const char *replacement = nullptr;
        qsizetype skip = 1;
        // The apostrophe is left as it is; the writer puts every attribute value in double quotes.
        if (c == '&')
            replacement = "&amp;";
        else if (c == '<')
            replacement = "&lt;";
        else if (c == '>')
            replacement = "&gt;";
        else if (c == '"')
            replacement = "&quot;";
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            replacement = "";
        else if ((c == 0xEF && end - p >= 3 && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))  // U+FFFE, U+FFFF
                 || (c == 0xED && end - p >= 3 && p[1] >= 0xA0)) {  // a surrogate
            // All three bytes of the sequence are dropped; the end - p >= 3 test keeps p[1] and
            // p[2] inside the input.
            replacement = "";
            skip = 3;
        }
        // An ordinary byte stays in the run and is copied later in one append.
        if (!replacement) {
            ++p;
            continue;
        }
        flush(p);
        out += replacement;
        // Keeps p from stepping past end.
        p += std::min<qsizetype>(skip, end - p);
        run = p;
    }
    // Copies whatever run is left after the last replacement, or the whole input when nothing was
    // replaced.
    flush(end);
}

QByteArray Escaped(const QByteArray &utf8)
{
    QByteArray out;
    // Sized for the usual case where few bytes change; entities can make the output longer.
    out.reserve(utf8.size());
    AppendEscaped(out, utf8);
    return out;
}

// Checks QChars of the decoded text: the first must be a letter or '_', the rest may also be
// digits, '-' or '.'. A colon, a blank or empty text fails. A character outside the Basic
// Multilingual Plane arrives as two surrogate QChars, which are not letters, so it makes the name
// fail.
bool IsNcName(const QByteArray &utf8)
{
    const QString s = QString::fromUtf8(utf8);
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool start = c.isLetter() || c == QLatin1Char('_');
        if (i == 0 ? !start : !(start || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

}  // namespace epub
