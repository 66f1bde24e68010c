#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A QR code: a square of dark and light modules, made by libqrencode from bytes (8-bit mode, error
// correction level M, the smallest version that holds them).
class QrCode {
public:
    // Nothing for data no QR code can hold.
    static std::optional<QrCode> encode(const QByteArray& data);

    // Modules along one side, the quiet zone not included.
    int size() const { return width; }
    bool dark(int x, int y) const { return modules[static_cast<std::size_t>(y * width + x)]; }

    // The code as inline SVG, sideMillimetres wide and high with its four-module quiet zone: one path of
    // unit squares, crisp at any scale.
    QString svg(double sideMillimetres) const;

    static constexpr int quietZone = 4;

private:
    int width = 0;
    std::vector<bool> modules;
};
