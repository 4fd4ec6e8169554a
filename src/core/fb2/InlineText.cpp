/*
 * Decides which FB2 elements keep white-space-only text and hands that test to XmlDropBlankText,
 * which drops the other blank text nodes of a loaded book.
 */
#include "fb2/InlineText.h"

#include "fb2/XMLNode.h"
#include "xml/XmlServices.h"

#include <cstring>

bool HoldsInlineText(const xmlNode *element)
{
    static const char *const kNames[] = {"p",      "v",        "subtitle", "text-author",   "td",  "th",  "a",
                                         "strong", "emphasis", "style",    "strikethrough", "sub", "sup", "code"};
    // Only FB2-namespace elements match; the local name is compared against the fixed list.
    if (!element || element->type != XML_ELEMENT_NODE || !element->ns || !element->ns->href
        || std::strcmp(reinterpret_cast<const char *>(element->ns->href), FB2Namespace) != 0)
        return false;
    const char *name = reinterpret_cast<const char *>(element->name);
    for (const char *known : kNames)
        if (std::strcmp(name, known) == 0)
            return true;
    return false;
}

void DropBookBlankText(xmlDoc *doc) { XmlDropBlankText(doc, &HoldsInlineText); }
