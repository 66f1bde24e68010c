/*
 * The label keeps the full text and shows the part that fits its contents width, cut at the start
 * with ElideLeft. It cuts the text again on every resize and asks its layout for at most the width
 * of a short text.
 */
#include "app/widgets/ElidedLabel.h"

#include <algorithm>

namespace {

// The room a label asks for: a local port's name such as /dev/ttyUSB0 fits in it.
constexpr int shortTextLength = 12;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    // Skips a repeated text only while something is shown, so the first call still takes effect.
    if (text == full && !this->text().isEmpty())
        return;
    full = text;
    setToolTip(text);
    setAccessibleName(text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const {
    // The hint is capped at the width of 12 'x's: a shorter text asks only for its own width plus
    // the margins and 2 pixels.
    const int room = fontMetrics().horizontalAdvance(QString(shortTextLength, QLatin1Char('x')));
    return {std::min(room, fontMetrics().horizontalAdvance(full)) + 2 * margin() + 2,
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // The minimum is only "x…x" wide, so a layout may squeeze the label almost to nothing.
    return {fontMetrics().horizontalAdvance(QStringLiteral("x…x")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    // ElideLeft keeps the end of the text, so a long device path still shows a tail such as
    // "…ttyUSB0".
    setText(fontMetrics().elidedText(full, Qt::ElideLeft, contentsRect().width()));
}
