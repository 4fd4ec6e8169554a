#include "Icons.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

// A theme may list an icon it cannot draw here (an SVG without the SVG plug-in).
bool Drawable(const QIcon &icon) { return !icon.isNull() && !icon.pixmap(32, 32).isNull(); }

// Many themes draw their action icons in grey, and the style's greyed copy of such a picture
// looks just like the enabled one: a disabled button must also be visibly faded.
QPixmap FadedPixmap(const QPixmap &normal)
{
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap grey = QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
    QPixmap faded(grey.size());
    faded.setDevicePixelRatio(grey.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.35);
    painter.drawPixmap(0, 0, grey);
    return faded;
}

QIcon WithFadedDisabled(const QIcon &icon)
{
    QIcon result;
    QList<QSize> done;
    for (int side : {16, 22, 24, 32, 48}) {
        const QPixmap normal = icon.pixmap(side, side);
        if (normal.isNull() || done.contains(normal.size()))
            continue;
        done.append(normal.size());
        result.addPixmap(normal, QIcon::Normal);
        result.addPixmap(FadedPixmap(normal), QIcon::Disabled);
    }
    return result.isNull() ? icon : result;
}

QIcon FromTheme(std::initializer_list<const char *> names, QStyle::StandardPixmap fallback)
{
    for (const char *name : names) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (Drawable(icon))
            return WithFadedDisabled(icon);
    }
    return WithFadedDisabled(QApplication::style()->standardIcon(fallback));
}

// One of the program's own pictures (":/icons/NAME.svg"), drawn at the usual sizes.
QIcon OwnIcon(const QString &name)
{
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    if (!svg.isValid())
        return icon;
    for (int side : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The theme's picture of a tool button's command; our own where the theme has none, or one so
// pale that the enabled button would look disabled.
QIcon ToolIcon(const char *themeName, const QString &own)
{
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (Drawable(icon) && !LooksGreyedOut(icon.pixmap(32, 32).toImage()))
        return WithFadedDisabled(icon);
    return WithFadedDisabled(OwnIcon(own));
}

}  // namespace

bool LooksGreyedOut(const QImage &picture)
{
    // A picture reads as greyed out when it is almost without colour and almost without dark
    // strokes: light grey on a light tool bar.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    qint64 seen = 0, coloured = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 128)
                continue;
            ++seen;
            if (c.hsvSaturation() > 70 && c.value() > 60)
                ++coloured;
            if (c.lightness() < 110)
                ++dark;
        }
    return seen == 0 || (coloured * 5 < seen && dark * 5 < seen);
}

QIcon CommandIcon(TCommandIcon id)
{
    switch (id) {
    case TCommandIcon::Open: return FromTheme({"document-open"}, QStyle::SP_DialogOpenButton);
    case TCommandIcon::OpenDir: return ToolIcon("document-open", QStringLiteral("open"));
    case TCommandIcon::Run: return ToolIcon("media-playback-start", QStringLiteral("run"));
    case TCommandIcon::Info: return ToolIcon("dialog-information", QStringLiteral("info"));
    case TCommandIcon::Clear: return ToolIcon("edit-clear", QStringLiteral("clear"));
    case TCommandIcon::Setting: return ToolIcon("preferences-system", QStringLiteral("setting"));
    case TCommandIcon::Cancel: return ToolIcon("process-stop", QStringLiteral("stop"));
    case TCommandIcon::Help: return ToolIcon("help-contents", QStringLiteral("help"));
    case TCommandIcon::SelectAll: return FromTheme({"edit-select-all"}, QStyle::SP_DialogApplyButton);
    case TCommandIcon::Remove: return FromTheme({"list-remove", "edit-delete"}, QStyle::SP_TrashIcon);
    case TCommandIcon::ClearText: {
        // The pattern editors' clear button: a plain, dark mark that reads at 16 pixels.
        QIcon icon = OwnIcon(QStringLiteral("clear-text"));
        return icon.isNull() ? FromTheme({"edit-clear"}, QStyle::SP_LineEditClearButton) : WithFadedDisabled(icon);
    }
    }
    return {};
}

QIcon OutcomeIcon(TRowOutcome outcome)
{
    // Made once: the list asks for them row by row.
    static const QIcon icons[] = {
        FromTheme({"emblem-ok", "dialog-ok-apply", "dialog-ok"}, QStyle::SP_DialogApplyButton),
        FromTheme({"dialog-warning"}, QStyle::SP_MessageBoxWarning),
        FromTheme({"dialog-information"}, QStyle::SP_MessageBoxInformation),
        FromTheme({"dialog-error"}, QStyle::SP_MessageBoxCritical),
        FromTheme({"media-skip-forward"}, QStyle::SP_MediaSkipForward),
        FromTheme({"edit-copy"}, QStyle::SP_FileDialogDetailedView),
    };
    switch (outcome) {
    case TRowOutcome::Placed: return icons[0];
    case TRowOutcome::Invalid: return icons[1];
    case TRowOutcome::NotPlaced: return icons[2];
    case TRowOutcome::Error: return icons[3];
    case TRowOutcome::NotReached: return icons[4];
    case TRowOutcome::Copy: return icons[5];
    }
    return {};
}

QIcon FileTypeIcon(const QString &extension)
{
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    for (const QString &name : {mime.iconName(), mime.genericIconName()}) {
        const QIcon icon = QIcon::fromTheme(name);
        if (Drawable(icon))
            return icon;
    }
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

void SetUpIconTheme() { QIcon::setFallbackThemeName(QStringLiteral("Adwaita")); }
