#pragma once
// The reason of an XML or schema error as a Russian reader of the error box, the log and the
// report reads it. The XML library words its reasons in English and names elements with their
// namespace ("{http://...}title-info"); here the known reasons are put into Russian, element,
// attribute and entity names are kept as they are, and the namespace is dropped. A reason not
// known here keeps its words, without the namespace.

#include <QString>

QString RussianReason(const QString &reason);
