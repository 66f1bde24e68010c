/*
 * A dynamic property marks the widgets that should be auto-sized. Fitting resizes only marked
 * widgets, giving them their size hint's width and keeping their height.
 */
#include "app/widgets/AutoSize.h"

#include <QVariant>
#include <QWidget>

namespace {

const char* const property = "zkAutoSize";

} // namespace

namespace AutoSize {

void mark(QWidget* widget) {
    widget->setProperty(property, true);
    fit(widget);
}

void fit(QWidget* widget) {
    if (widget->property(property).toBool())
        widget->resize(widget->sizeHint().width(), widget->height());
}

} // namespace AutoSize
