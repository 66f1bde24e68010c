#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include <optional>

// A colour as 0xAARRGGBB, the way the windows take it.
using Rgb = std::uint32_t;

// The captions an action cell cycles through and the font colours of the action codes.
namespace ActionLists {

inline constexpr Rgb white = 0xFFFFFFFF;
inline constexpr Rgb red = 0xFFFF0000;
inline constexpr Rgb blue = 0xFF0000FF;
inline constexpr Rgb yellow = 0xFFFFFF00;
inline constexpr Rgb lime = 0xFF00FF00;
inline constexpr Rgb black = 0xFF000000;

// The caption of the disabled return cells of input 1, in neither list.
inline const QString inert = QStringLiteral("X");

// Column 1 (base phone): "", "SMS", "CLIP", "C/S" for codes 0..3.
const QStringList& baseList();
// Columns 2..4 (private phones): "", "S", "C" for codes 0..2.
const QStringList& privateList();
const QStringList& listForColumn(int column);

// The code of a caption in a column's list, or nothing when the caption is not in it.
std::optional<int> codeOf(const QString& caption, int column);
// The caption shown for a code read from the image. A private code 3 has no entry in the private list;
// it is shown as "C/S" so that it survives the next conversion instead of silently becoming 0.
QString captionOf(int code, int column);
// The colour of a code when the image or a file sets it: 0 white, 1 red, 2 blue, 3 yellow.
Rgb colourOfCode(int code);
// The colour a caption from a file takes; nothing for a caption in neither list.
std::optional<Rgb> colourOfCaption(const QString& caption);

} // namespace ActionLists
