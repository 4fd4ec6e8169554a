/*
 * Builds FB2 test books as UTF-8 bytes and moves files into and out of ZIP archives through the
 * program's own TZipArchive. Every book is one fixed description and a one-paragraph body, wrapped
 * by Fb2Book; only the title-info part and the paragraph text change. Archives are made by staging
 * the entries in a temporary folder and adding all of it. They are read back by extracting
 * everything into another temporary folder and loading each file. WriteConfig and ContentsBelow
 * write a settings file and take a snapshot of a folder's files, so a test can compare them before
 * and after a run.
 */
#include "RunFixtures.h"

#include "BookFixtures.h"
#include "ZipFixtures.h"

#include "zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace RunFixtures {

namespace {
// Only '&' and '<' are escaped, '&' first so that the "&amp;" and "&lt;" it adds are not escaped
// again: "a<b&c" gives "a&lt;b&amp;c". Quotes and '>' are left as they are.
QString esc(QString s)
{
    return s.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

// titleInfo goes in unescaped, so each caller escapes its own values; text is escaped here and
// becomes the book's only paragraph.
QByteArray book(const QString &titleInfo, const QString &text)
{
    return Fb2Book((QStringLiteral("\n<description>\n<title-info>") + titleInfo
                    + QStringLiteral("</title-info>\n<document-info><author><nickname>t</nickname></author>"
                                     "<date>2010</date><id>1</id><version>1.0</version></document-info>\n"
                                     "</description>\n<body><section><p>")
                    + esc(text) + QStringLiteral("</p></section></body>\n"))
                       .toUtf8());
}
}  // namespace

QByteArray ValidBook(const QString &lastName, const QString &firstName, const QString &title, const QString &text)
{
    // The three-argument arg fills %1 to %3 in one pass, so a name that itself holds "%2" is not
    // substituted a second time.
    return book(QStringLiteral("<genre>prose_classic</genre><author><first-name>%1</first-name>"
                               "<last-name>%2</last-name></author><book-title>%3</book-title><lang>ru</lang>")
                    .arg(esc(firstName), esc(lastName), esc(title)),
                text);
}

QByteArray SchemaInvalidBook(const QString &text)
{
    // The author and language are present but book-title is not, so the XML is well formed and
    // only the schema refuses it.
    return book(QStringLiteral("<genre>prose_classic</genre><author><first-name>А</first-name>"
                               "<last-name>Б</last-name></author><lang>ru</lang>"),
                text);
}

// Neither escaped nor wrapped, so no part of the result is XML markup.
QByteArray NotXmlBook(const QString &text) { return ("This is no book. " + text).toUtf8(); }

void PutFile(const QString &path, const QByteArray &data)
{
    // QVERIFY2 returns from this helper only: the test is marked failed, but the caller goes on
    // past the call.
    QVERIFY2(ZipFixtures::WriteFile(path, data), qPrintable(path));
}

void MakeZip(const QString &zipPath, const QList<std::pair<QString, QByteArray>> &entries)
{
    // The stage is deleted when the function returns, after CloseArchive has written the archive.
    QTemporaryDir stage;
    for (const auto &[stored, data] : entries)
        PutFile(stage.filePath(stored), data);
    QDir().mkpath(QFileInfo(zipPath).path());
    TZipArchive zip;
    zip.FileName = zipPath;
    // Stored names are taken relative to the stage, so an entry written as "a/b.fb2" is stored as
    // "a/b.fb2".
    zip.BaseDir = stage.path();
    zip.OpenArchive(TZipArchive::omCreate);
    zip.AddFiles(QStringLiteral("*"));
    zip.CloseArchive();
}

QMap<QString, QByteArray> ZipContents(const QString &zipPath)
{
    QTemporaryDir out;
    TZipArchive zip;
    zip.FileName = zipPath;
    zip.OpenArchive(TZipArchive::omRead);
    zip.BaseDir = out.path() + QLatin1Char('/');
    zip.ExtractFiles(QStringLiteral("*"));
    zip.CloseArchive();
    QMap<QString, QByteArray> files;
    // FilesBelow gives paths relative to the extraction folder, so the keys are the stored paths
    // and not temporary ones.
    for (const QString &file : ZipFixtures::FilesBelow(out.path()))
        files.insert(file, ZipFixtures::ReadFile(out.filePath(file)));
    return files;
}

void WriteConfig(const QString &path, const QMap<QString, QString> &keys)
{
    // Lines end in CRLF, and keys come out in QMap order (sorted by key) and not in the caller's
    // order. Values are written raw, without quotes.
    QByteArray text = "[AUTO]\r\n";
    for (auto it = keys.begin(); it != keys.end(); ++it)
        text += (it.key() + QLatin1Char('=') + it.value()).toUtf8() + "\r\n";
    PutFile(path, text);
}

QMap<QString, QByteArray> ContentsBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Keys are made absolute with a trailing slash, so a relative folder still gives full paths;
    // FilesBelow gives relative names.
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    for (const QString &file : ZipFixtures::FilesBelow(folder))
        if (QFileInfo(root + file).isFile())  // a FIFO would never end a read
            files.insert(root + file, ZipFixtures::ReadFile(root + file));
    return files;
}

}  // namespace RunFixtures
