#pragma once

#include "report/ConfigSheet.h"

class EditorModel;
class QPrinter;
class QWidget;

// The configuration sheet printed from the window: the HTML of report/ laid out by Qt's rich-text engine on
// the printer's pages (A4, the sheet's margins). The engine draws no inline SVG, so here each QR code is a
// PNG image of its modules, inlined as a data URL and sized for the printer; everything else is the same HTML
// as zkprog-cli sheet writes.
namespace SheetPrint {

// The printer set for the sheet: A4 portrait, 12 mm margins.
void preparePrinter(QPrinter& printer);
// Lays the sheet out on the printer's pages and prints it. Throws DigitFieldError as form2tab does.
void print(const EditorModel& editor, SheetOptions options, QPrinter& printer);
// The print preview, from which the user prints or saves a PDF. Throws DigitFieldError as form2tab does,
// before the preview opens.
void preview(const EditorModel& editor, const SheetOptions& options, QWidget* parent);

} // namespace SheetPrint
