#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The tools that check a sheet as it comes out on paper: headless Chromium prints HTML to PDF, pdftoppm
// (poppler-utils) turns the pages into images, zbarimg (zbar-tools) reads the QR codes on them, pdftotext
// gives the text. Each tool runs with a time limit; a tool that fails or hangs fails the test that asked.
namespace PrintedPages {

// The first of the tools that is not installed, or nothing. Tests skip when one is missing, unless
// ZKPROG_REQUIRE_TOOLS is set (./dev test sets it), which makes a missing tool a failure.
std::optional<QString> missingTool();
bool toolsRequired();

// The PDF of an HTML file, as the browser prints it (A4, no header or footer); the error on failure.
bool htmlToPdf(const QString& html, const QString& pdf, QString* error);
int pageCount(const QString& pdf);
QString text(const QString& pdf);
// The contents of every QR code on the A4 pages, page by page. The codes stand in columns, each read on its
// own: among many codes on one image zbarimg misses a few.
QStringList qrCodes(const QString& pdf, int columns);

} // namespace PrintedPages

// Skips the current test (or fails it under ZKPROG_REQUIRE_TOOLS) when a printing tool is missing.
#define REQUIRE_PRINTING_TOOLS()                                                                             \
    do {                                                                                                     \
        if (const std::optional<QString> missing = PrintedPages::missingTool()) {                            \
            if (PrintedPages::toolsRequired())                                                               \
                FAIL() << "missing " << missing->toStdString() << " (ZKPROG_REQUIRE_TOOLS is set)";          \
            GTEST_SKIP() << "missing " << missing->toStdString();                                            \
        }                                                                                                    \
    } while (false)
