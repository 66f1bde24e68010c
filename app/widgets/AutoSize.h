#pragma once

class QWidget;

// A control built without a width takes the width its caption needs, and takes it again whenever its caption
// changes (a language switch), as the designer's auto-size controls do.
namespace AutoSize {

void mark(QWidget* widget);
// Fits a marked widget to its caption; leaves any other widget alone.
void fit(QWidget* widget);

} // namespace AutoSize
