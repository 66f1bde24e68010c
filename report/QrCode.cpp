/*
 * Turns bytes into a square grid of modules with libqrencode and draws that grid as SVG. encode
 * copies the colour bit of each libqrencode byte into modules row by row, width by width. svg
 * reads the grid back through dark and shifts every rectangle by the quiet zone.
 */
#include "report/QrCode.h"

#include <qrencode.h>

#include <memory>

std::optional<QrCode> QrCode::encode(const QByteArray& data) {
    // The unique_ptr frees the libqrencode result on each return. Version 0 lets the library pick
    // the smallest version, and a null result, for data too long, becomes nullopt.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> made(
        QRcode_encodeData(static_cast<int>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!made)
        return std::nullopt;
    QrCode code;
    code.width = made->width;
    // Row-major, so module (x, y) sits at y·width + x, the index dark reads.
    code.modules.resize(static_cast<std::size_t>(made->width) * static_cast<std::size_t>(made->width));
    // The lowest bit of each libqrencode byte is the module's colour; the others say what the module is part
    // of.
    for (std::size_t k = 0; k < code.modules.size(); ++k)
        code.modules[k] = (made->data[k] & 1) != 0;
    return code;
}

QString QrCode::svg(double sideMillimetres) const {
    // The quiet zone lies on both sides, so a 25-module code has a 33-unit viewBox.
    const int side = width + 2 * quietZone;
    QString path;
    path.reserve(width * width * 4);
    for (int y = 0; y < width; ++y) {
        // One horizontal run of dark modules is one rectangle.
        for (int x = 0; x < width;) {
            if (!dark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && dark(end, y))
                ++end;
            // A run of dark modules at x = 3 to 5 with a quiet zone of 4 becomes "M7 …h3v1h-3z",
            // one unit high.
            path += QStringLiteral("M%1 %2h%3v1h-%3z").arg(x + quietZone).arg(y + quietZone).arg(end - x);
            x = end;
        }
    }
    // The viewBox is counted in modules, and the width and height in millimetres scale it to
    // paper.
    const QString mm = QString::number(sideMillimetres, 'f', 1) + QStringLiteral("mm");
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %2 %2\" "
               "shape-rendering=\"crispEdges\"><rect width=\"%2\" height=\"%2\" fill=\"#fff\"/>"
               "<path fill=\"#000\" d=\"%3\"/></svg>")
        .arg(mm)
        .arg(side)
        .arg(path);
}
