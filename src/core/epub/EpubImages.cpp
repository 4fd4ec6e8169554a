/*
 * Turns a book's binary elements into picture resources, keeping only those whose bytes sniff as a
 * JPEG, PNG or GIF with a nonzero size. Read numbers each kept picture, gives it a manifest id and
 * a file name under images/, and maps its binary id to its place in List. Find resolves an image's
 * href through that map.
 */
#include "epub/EpubImages.h"

#include "epub/EpubText.h"
#include "globals/Base64.h"

namespace epub {

namespace {

int Big16(const unsigned char *p) { return p[0] << 8 | p[1]; }

// Whether a JPEG's segments lead to a frame header with a size, as a reader needs to show it.
bool JpegHasFrame(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    // Skips the two-byte start marker; each step needs a marker and its two-byte length, hence i +
    // 4 <= n.
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF)
            return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            i += 2;
            continue;
        }
        const int length = Big16(b + i + 2);
        // The length counts its own two bytes but not the marker, so below 2 or past the end means
        // a broken file.
        if (length < 2 || i + 2 + length > n)
            return false;
        // Start-of-frame markers; C4, C8 and CC sit in that range but are not frames. In the frame
        // header the height is at i+5 and the width at i+7, and both must be nonzero.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return length >= 8 && Big16(b + i + 5) > 0 && Big16(b + i + 7) > 0;
        i += 2 + length;
    }
    return false;
}

// A PNG's header chunk, with a size.
bool PngHasHeader(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    // 33 bytes is the 8-byte signature, the chunk length and type, 13 data bytes and the CRC. The
    // width is at 16..19 and the height at 20..23.
    return bytes.size() >= 33 && bytes.mid(8, 8) == QByteArray("\0\0\0\x0DIHDR", 8) && (b[16] | b[17] | b[18] | b[19])
        && (b[20] | b[21] | b[22] | b[23]);
}

}  // namespace

QByteArray SniffImageType(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF") && JpegHasFrame(bytes))
        return "image/jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n") && PngHasHeader(bytes))
        return "image/png";
    // The logical screen's width (bytes 6..7) and height (8..9) must each be nonzero; 13 bytes is
    // the header plus the screen descriptor.
    if ((bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) && bytes.size() >= 13 && (bytes[6] || bytes[7])
        && (bytes[8] || bytes[9]))
        return "image/gif";
    return {};
}

namespace {
const char *Extension(const QByteArray &mediaType)
{
    if (mediaType == "image/jpeg")
        return ".jpg";
    if (mediaType == "image/png")
        return ".png";
    // Only called with a sniffed type, so whatever is neither JPEG nor PNG is GIF.
    return ".gif";
}
}  // namespace

void TImages::Read(const xmlNode *root)
{
    for (const xmlNode *c = root ? root->children : nullptr; c; c = c->next) {
        if (!IsFb2(c, "binary"))
            continue;
        const QByteArray id = Attribute(c, "id");
        // A binary without an id cannot be referenced; for a repeated id, the first one is kept.
        if (id.isEmpty() || ById.contains(id))
            continue;
        xmlChar *content = xmlNodeGetContent(c);
        const QByteArray bytes = DecodeBase64(QByteArray(reinterpret_cast<const char *>(content)));
        xmlFree(content);
        const QByteArray type = SniffImageType(bytes);
        if (type.isEmpty())
            continue;
        // Numbers follow the kept pictures only, so skipped binaries leave no gaps: the third kept
        // PNG is img3 in images/img3.png.
        const int n = int(List.size()) + 1;
        TImage image;
        image.ItemId = "img" + QByteArray::number(n);
        image.File = QStringLiteral("images/img%1").arg(n) + QLatin1String(Extension(type));
        image.MediaType = type;
        image.Bytes = bytes;
        ById.insert(id, int(List.size()));
        List.push_back(std::move(image));
    }
}

const TImage *TImages::Find(const QByteArray &href) const
{
    const QByteArray id = href.startsWith('#') ? href.mid(1) : href;
    const auto it = ById.constFind(id);
    return it == ById.constEnd() ? nullptr : &List[size_t(*it)];
}

}  // namespace epub
