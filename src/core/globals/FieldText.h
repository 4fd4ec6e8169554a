#pragma once
// Text put into one field of a line of output (a report, a listing): whatever a name holds, the
// line stays one line of its fields and writes nothing to a terminal but characters.

#include <QString>

// A backslash as \\, a tab, a line feed, a carriage return as \t, \n, \r; any other control
// character (an escape sequence's ESC among them) as \xHH, the line and paragraph separators as
// \u{HHHH}. `backslash` false keeps a backslash as it is, for a text where it only separates
// levels (a sort folder: names never hold one).
QString FieldText(const QString &text, bool backslash = true);

// A file name whose bytes are not all UTF-8, readable and unambiguous: what decodes as it is
// (through FieldText), every other byte as \xhh.
QString NameBytesText(const QByteArray &name);
