/*
 * Builds a frameless, fixed-size black window with a yellow title and two picture buttons side by
 * side, each with a caption beneath it. Each picture is painted when the window is built:
 * modulePicture draws the same module in that column's board colour. Clicking either picture only
 * closes the window. The window is centred on the primary screen's free area once its size is
 * fixed.
 */
#include "app/TForm2.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

namespace {

const QSize pictureSize(217, 201);
const QColor yellow(Qt::yellow);

// A module drawn plainly: a board with a GSM aerial, a terminal strip and a status lamp.
QPixmap modulePicture(const QColor& board) {
    // The pixmap is pictureSize, the size the buttons are fixed to, so the icon fills its button
    // exactly. The eight terminals step 17 pixels apart: the last starts at x = 40 + 7 × 17 = 159
    // and ends at 171, which stays on the 160-pixel-wide board starting at 28.
    QPixmap picture(pictureSize);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::lightGray, 2));
    painter.setBrush(board);
    painter.drawRoundedRect(QRectF(28, 50, 160, 130), 10, 10);
    painter.setBrush(Qt::darkGray);
    painter.drawRect(QRectF(150, 10, 12, 42));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRect(QRectF(48, 75, 70, 50));
    painter.setBrush(Qt::gray);
    for (int i = 0; i < 8; ++i)
        painter.drawRect(QRectF(40 + i * 17, 150, 12, 18));
    painter.setBrush(Qt::green);
    painter.drawEllipse(QPointF(160, 80), 6, 6);
    return picture;
}

// The label is created without a parent and belongs to whichever layout's widget it is added to.
QLabel* yellowLabel(const QString& text, int pointSize) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, yellow);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form2"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Without auto-fill, the palette's black Window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);
    setFixedSize(453, 303);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* title = yellowLabel(QStringLiteral("WYBIERZ URZĄDZENIE"), 14);
    title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(title, 0, 0, 1, 2);
    // Each entry gives one column its object name, caption and board colour, indexed by column 0
    // or 1.
    const struct {
        const char* name;
        const char* caption;
        QColor board;
    } models[] = {{"Image1", "VARDO ONE", QColor(0, 90, 160)}, {"Image2", "VARDO TWO", QColor(150, 30, 30)}};
    for (int column = 0; column < 2; ++column) {
        auto* image = new QToolButton;
        image->setObjectName(QLatin1String(models[column].name));
        image->setIcon(modulePicture(models[column].board));
        image->setIconSize(pictureSize);
        image->setFixedSize(pictureSize);
        image->setAutoRaise(true);
        // Removing the border keeps the picture on plain black, with no button frame around it.
        image->setStyleSheet(QStringLiteral("QToolButton { border: none; background: black; }"));
        image->setAccessibleName(QLatin1String(models[column].caption));
        connect(image, &QToolButton::clicked, this, &QWidget::close);
        layout->addWidget(image, 1, column, Qt::AlignCenter);
        layout->addWidget(yellowLabel(QLatin1String(models[column].caption), 10), 2, column);
    }
    // rect() already has the fixed 453×303 size here, so the centre is the final one. Without a
    // primary screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
