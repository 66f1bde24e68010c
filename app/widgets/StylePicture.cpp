/*
 * Supplies icons for standard style pictures. When no icon theme is set and the picture is listed
 * in the table, a custom engine reads the style's own PNG resource of the size tier that suits the
 * drawn size, caching one icon per tier. Otherwise the style's standardIcon is returned whole.
 */
#include "app/widgets/StylePicture.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Where the style keeps the pictures it draws from files, by the sizes it has them in.
struct PictureFiles {
    QStyle::StandardPixmap picture;
    const char* stem;
    // Sizes ascend, since iconFor takes the first size at least as large as the one it needs.
    std::vector<int> sizes;
};

// The reload picture has files only at 24 and 32 pixels.
const PictureFiles pictureFiles[] = {
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32, 128}},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {16, 32, 128}},
    {QStyle::SP_FileDialogContentsView, "filecontents", {16, 32, 128}},
    {QStyle::SP_FileDialogInfoView, "fileinfo", {16, 32, 128}},
    {QStyle::SP_ArrowDown, "down", {16, 32, 128}},
    {QStyle::SP_ArrowUp, "up", {16, 32, 128}},
    {QStyle::SP_TrashIcon, "trash", {16, 32, 128}},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", {16, 32, 128}},
    {QStyle::SP_BrowserReload, "refresh", {24, 32}},
    {QStyle::SP_DriveNetIcon, "networkdrive", {16, 32, 128}},
};

// Reads one file of the picture per size drawn; a picture whose files the style does not have (another
// version of it) is taken from the style whole.
class PictureEngine : public QIconEngine {
public:
    PictureEngine(const QWidget* widget, QStyle::StandardPixmap picture, const PictureFiles* files)
        : widget(widget), picture(picture), files(files) {}

    QIconEngine* clone() const override { return new PictureEngine(widget, picture, files); }

    // Draws at the device's pixel ratio, so on a 2x screen a 16-pixel rect picks the 32 tier.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return iconFor(size).pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The tier is chosen from the physical size, while the pixmap keeps the logical size and
        // the scale.
        return iconFor(size * scale).pixmap(size, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return iconFor(size).actualSize(size, mode, state);
    }

private:
    QIcon& iconFor(const QSize& size) {
        // The smallest file at least as large as what is drawn, else the largest.
        const int wanted = std::max(size.width(), size.height());
        const auto larger =
            std::find_if(files->sizes.begin(), files->sizes.end(), [&](int s) { return s >= wanted; });
        const int tier = larger != files->sizes.end() ? *larger : files->sizes.back();
        // Each tier is built once per engine and then served from read.
        auto it = read.find(tier);
        if (it == read.end()) {
            const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                     .arg(QLatin1String(files->stem))
                                     .arg(tier);
            // When the file is missing, the style's own icon is used; if the widget is gone by
            // then, the icon stays null but is still cached.
            QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
            if (icon.isNull() && widget)
                icon = widget->style()->standardIcon(picture);
            it = read.insert(tier, icon);
        }
        return *it;
    }

    // A QPointer, because the widget may be destroyed before the icon that uses it.
    QPointer<const QWidget> widget;
    const QStyle::StandardPixmap picture;
    const PictureFiles* files;
    QHash<int, QIcon> read;
};

} // namespace

namespace StylePicture {

QIcon icon(const QWidget* widget, QStyle::StandardPixmap picture) {
    const auto files = std::find_if(std::begin(pictureFiles), std::end(pictureFiles),
                                    [&](const PictureFiles& f) { return f.picture == picture; });
    // With a theme set, the style's icon is used as it is, because the theme may supply its own
    // pictures.
    if (!QIcon::themeName().isEmpty() || files == std::end(pictureFiles))
        return widget->style()->standardIcon(picture);
    // The QIcon takes ownership of the engine.
    return QIcon(new PictureEngine(widget, picture, files));
}

} // namespace StylePicture
