#pragma once
// The pictures of a book (its binary elements) as EPUB resources.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <libxml/tree.h>
#include <vector>

namespace epub {

struct TImage {
    QByteArray ItemId;  // of the manifest
    QString File;  // relative to the package document
    QByteArray MediaType;
    QByteArray Bytes;
};

// The media type of a picture, read from its bytes (the content-type of a binary element is
// often wrong). Empty for anything else than the JPEG, PNG and GIF that every reader shows, and
// for one whose header is broken (no size to be read): readers and epubcheck refuse those.
QByteArray SniffImageType(const QByteArray &bytes);

struct TImages {
    std::vector<TImage> List;  // in the book's order
    QHash<QByteArray, int> ById;  // binary id -> index; the first binary of an id counts

    // Decodes every binary of the book that holds a picture of a known type.
    void Read(const xmlNode *root);
    // The picture an image's href ("#id") names, or null.
    const TImage *Find(const QByteArray &href) const;
};

}  // namespace epub
