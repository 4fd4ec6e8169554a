#include "epub/EpubImages.h"

#include "epub/EpubText.h"
#include "globals/Base64.h"

namespace epub {

QByteArray SniffImageType(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "image/png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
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
    return ".gif";
}
}  // namespace

void TImages::Read(const xmlNode *root)
{
    for (const xmlNode *c = root ? root->children : nullptr; c; c = c->next) {
        if (!IsFb2(c, "binary"))
            continue;
        const QByteArray id = Attribute(c, "id");
        if (id.isEmpty() || ById.contains(id))
            continue;
        xmlChar *content = xmlNodeGetContent(c);
        const QByteArray bytes = DecodeBase64(QByteArray(reinterpret_cast<const char *>(content)));
        xmlFree(content);
        const QByteArray type = SniffImageType(bytes);
        if (type.isEmpty())
            continue;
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
