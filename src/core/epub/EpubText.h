#pragma once
// Reading the nodes of an FB2 tree and writing XML text, for the EPUB writer.

#include <QByteArray>
#include <libxml/tree.h>

namespace epub {

// An element of the FB2 namespace with this local name.
bool IsFb2(const xmlNode *node, const char *localName);
// The first child element of the FB2 namespace with this local name, or null.
const xmlNode *Child(const xmlNode *parent, const char *localName);
// An attribute without a namespace; empty when it is missing.
QByteArray Attribute(const xmlNode *node, const char *name);
// The XLink href of an element (or an href without a namespace, as some makers write it).
QByteArray XlinkHref(const xmlNode *node);
// The text below a node, white space collapsed to single blanks, trimmed.
QByteArray FlatText(const xmlNode *node);
// Whether the node holds any text or an image below it.
bool HasContent(const xmlNode *node);

// Appends UTF-8 text escaped for XML text and attribute values. Characters that XML 1.0 does
// not allow are dropped, so that no book makes a document a reader refuses.
void AppendEscaped(QByteArray &out, const char *utf8, qsizetype size);
inline void AppendEscaped(QByteArray &out, const QByteArray &utf8)
{
    AppendEscaped(out, utf8.constData(), utf8.size());
}
QByteArray Escaped(const QByteArray &utf8);

// Whether the text is an XML name without colons, which an id attribute must be.
bool IsNcName(const QByteArray &utf8);

}  // namespace epub
