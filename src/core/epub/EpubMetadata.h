#pragma once
// A book's description as the metadata of an EPUB package.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <libxml/tree.h>
#include <vector>

namespace epub {

struct TPerson {
    QByteArray Name;  // "Имя Отчество Фамилия"
    QByteArray FileAs;  // "Фамилия, Имя Отчество"
};

struct TSeries {
    QByteArray Name;
    QByteArray Number;  // empty when the book gives none
};

// Texts as the book holds them (UTF-8, not escaped), checked where the package needs a syntax.
struct TMetadata {
    QByteArray Identifier;  // the document id: "urn:uuid:..." for a UUID
    QByteArray Title;
    QByteArray Lang;  // a well-formed language tag; "und" when the book gives none
    std::vector<TPerson> Authors;
    std::vector<TPerson> Translators;
    QByteArray Publisher;
    QByteArray Date;  // YYYY, YYYY-MM or YYYY-MM-DD; empty when the book gives none
    QByteArray Isbn;
    std::vector<TSeries> Series;
    QByteArray Description;
    std::vector<QByteArray> Subjects;  // the genres' Russian names
    QDate Modified;  // the date of the document, or 1980-01-01

    // Reads the description below `root`; genres are named from the table `genresFile`.
    void Read(const xmlNode *root, const QString &genresFile);
};

// A language tag as the book gives it, made well-formed ("ru_RU" -> "ru-RU"); "und" for one
// that cannot be.
QByteArray LanguageTag(const QByteArray &lang);

}  // namespace epub
