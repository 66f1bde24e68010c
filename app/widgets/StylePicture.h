#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// A picture from the style's own set (an arrow, a disk, a bin) for a button. The style reads every size of
// a picture from its files as soon as it is asked for one; this icon reads only the size it is drawn at, when
// it is first drawn, which keeps those reads out of the start-up. Where the desktop has an icon theme, the
// style's icon is used as it is, since the theme's pictures are read when drawn anyway.
namespace StylePicture {

QIcon icon(const QWidget* widget, QStyle::StandardPixmap picture);

} // namespace StylePicture
