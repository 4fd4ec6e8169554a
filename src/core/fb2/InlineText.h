#pragma once
// Where a blank between two words lives in a book: white-space-only text inside a paragraph's
// inline markup (<strong>силой</strong> <emphasis>духа</emphasis>) is part of the text, while
// between the paragraphs of a section it is mere layout of the file.

#include <libxml/tree.h>

// True for an FB2 element whose content is text with inline markup: p, v, subtitle,
// text-author, td, th, and the inline elements a, strong, emphasis, style, strikethrough, sub,
// sup, code (the elements the style sheets preserve white space in).
bool HoldsInlineText(const xmlNode *element);

// Drops the white-space-only text nodes of a book's tree, except inside the elements of
// HoldsInlineText and under xml:space="preserve".
void DropBookBlankText(xmlDoc *doc);
