#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

QMargins frameOf(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame the window manager puts around the window: known once the window manager has framed the window;
// before that the frame of the window it opens over, else the style's idea of a title bar and border.
QMargins expectedFrame(const QWidget* window, const QWidget* over) {
    if (const QMargins own = frameOf(window); !own.isNull())
        return own;
    if (const QMargins parents = over ? frameOf(over) : QMargins(); !parents.isNull())
        return parents;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border};
}

// The start of a span of length inside [low, low + room), as near wanted as it can be.
int inside(int wanted, int length, int low, int room) {
    return std::max(low, std::min(wanted, low + room - length));
}

} // namespace

namespace WindowPlacement {

void place(QWidget* window, const QWidget* over) {
    const QScreen* screen = over ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = expectedFrame(window, over);
    const QSize most = room.size().shrunkBy(frame);
    window->resize(window->size().boundedTo(most).expandedTo(window->minimumSize()));

    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(over ? over->frameGeometry().center() : room.center());
    window->move(inside(outer.left(), outer.width(), room.left(), room.width()),
                 inside(outer.top(), outer.height(), room.top(), room.height()));
}

} // namespace WindowPlacement
