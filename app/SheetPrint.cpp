#include "app/SheetPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

namespace {

// Pixels per module of the image: the printer scales it up without blurring a module's edges.
constexpr int pixelsPerModule = 8;
constexpr double marginMillimetres = 12.0;

// The rich-text engine measures an image in the screen's pixels and scales it to the printer by the ratio
// of their resolutions, as it does with the rest of the page.
int screenDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi) || !QGuiApplication::primaryScreen())
        return 96;
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

// The code as an image sideMillimetres wide and high on paper.
QString pngQr(const QrCode& code, double sideMillimetres) {
    const int side = (code.size() + 2 * QrCode::quietZone) * pixelsPerModule;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    image.fill(1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int column = x / pixelsPerModule - QrCode::quietZone;
            const int row = y / pixelsPerModule - QrCode::quietZone;
            if (column >= 0 && row >= 0 && column < code.size() && row < code.size() &&
                code.dark(column, row))
                image.setPixel(x, y, 0);
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const int pixels = qRound(sideMillimetres / 25.4 * screenDpi());
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(pixels);
}

} // namespace

namespace SheetPrint {

void preparePrinter(QPrinter& printer) {
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                    QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
                    QPageLayout::Millimeter));
}

void print(const EditorModel& editor, SheetOptions options, QPrinter& printer) {
    options.drawQr = pngQr;
    // Laid out for the printer, so that points and pages measure as on paper.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer);
    document.setDocumentMargin(0);
    document.setHtml(Sheet::render(editor, options));
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    document.print(&printer);
}

void preview(const EditorModel& editor, const SheetOptions& options, QWidget* parent) {
    // A field that cannot be encoded stops the sheet here, not inside the preview's painting.
    if (options.installerCopy)
        Sheet::commands(editor);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) { print(editor, options, *target); });
    dialog.exec();
}

} // namespace SheetPrint
