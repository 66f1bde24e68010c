#pragma once

class QWidget;

// Where a window opens: wholly on the screen it opens on, frame included, and over the window it belongs to.
namespace WindowPlacement {

// Shrinks window, where its screen's free area needs it, to fit that area with its frame, and moves it to the
// middle of over (or of the screen when over is null), pushed back inside the area's edges. Call it before
// the window is shown or while it is shown.
void place(QWidget* window, const QWidget* over);

} // namespace WindowPlacement
