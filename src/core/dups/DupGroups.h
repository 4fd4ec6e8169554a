#pragma once
// Rows that hold the same book, gathered into groups: exact copies (the same bytes) and versions
// of one document. In each group one row is the newest; exact copies of it are its copies, every
// other row an older one.

#include "dups/BookIdentity.h"

#include <QString>

#include <vector>

enum class TDupRole : quint8 {
    Single,  // no other row holds this book (or its identity is not known)
    Newest,  // the newest of its group; of exact copies, the first in list order
    Copy,  // the same bytes as the newest
    Older,  // an older version, or a copy of one
};

struct TDupPlace {
    int Group = 0;  // groups numbered from 1 in the order of their first rows; 0: Single
    TDupRole Role = TDupRole::Single;
    int Newest = -1;  // the position of the group's newest row
    int Count = 1;  // rows in the group
};

// One place per identity, in the same order (the list's order). Identities not read are alone.
std::vector<TDupPlace> GroupDuplicates(const std::vector<TBookIdentity> &rows);

// The command line's word for a role: newest, copy, older (empty for Single).
QString DupRoleWord(TDupRole role);
