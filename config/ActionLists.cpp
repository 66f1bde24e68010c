/*
 * Gives the captions an action cell cycles through, with one list for the base-phone column and
 * one for the private columns. It converts between captions and their numeric codes and gives the
 * font colour for a code or a caption.
 */
#include "config/ActionLists.h"

#include <array>

namespace ActionLists {

// Built once on first use and handed out by reference; a caption's index in the list is its code,
// so the order must match the codes the image holds.
const QStringList& baseList() {
    static const QStringList list{QString(), QStringLiteral("SMS"), QStringLiteral("CLIP"),
                                  QStringLiteral("C/S")};
    return list;
}

const QStringList& privateList() {
    static const QStringList list{QString(), QStringLiteral("S"), QStringLiteral("C")};
    return list;
}

// Only column 1 uses the base list; every other column number, including 0 or one past the grid,
// gets the private list.
const QStringList& listForColumn(int column) {
    return column == 1 ? baseList() : privateList();
}

// The match is exact and case-sensitive. An empty caption is entry 0 in both lists, so it always
// gives code 0.
std::optional<int> codeOf(const QString& caption, int column) {
    const qsizetype code = listForColumn(column).indexOf(caption);
    if (code < 0)
        return std::nullopt;
    return static_cast<int>(code);
}

// A private code 3 borrows "C/S" from the base list. Any other code missing from the chosen list,
// such as 4 or -1, gives an empty caption through value().
QString captionOf(int code, int column) {
    if (column != 1 && code == 3)
        return baseList()[3];
    return listForColumn(column).value(code);
}

// Masking with 3 keeps the index at 0..3, so at() never throws: code 5 gives red (1), and code -1
// gives yellow (3).
Rgb colourOfCode(int code) {
    static constexpr std::array colours{white, red, blue, yellow};
    return colours.at(static_cast<std::size_t>(code & 3));
}

// The base list is searched first. "" and "SMS" come out white and red, "S" is found only in the
// private list and gives red, and "C" gives blue. The inert "X" gives nothing.
std::optional<Rgb> colourOfCaption(const QString& caption) {
    if (const qsizetype code = baseList().indexOf(caption); code >= 0)
        return colourOfCode(static_cast<int>(code));
    if (const qsizetype code = privateList().indexOf(caption); code >= 0)
        return colourOfCode(static_cast<int>(code));
    return std::nullopt;
}

} // namespace ActionLists
