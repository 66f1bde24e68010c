#pragma once

#include <QLabel>

// A label for a text of any length (a network port's address, say) that asks its layout for no more room
// than a short text needs. What does not fit is cut in the middle with an ellipsis; the whole text is its
// hint and what a screen reader reads.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent);

    void setFullText(const QString& text);
    QString fullText() const { return full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString full;
};
