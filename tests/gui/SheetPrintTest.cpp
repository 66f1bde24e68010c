// "Drukuj…" in the log view's menu: the sheet printed to PDF through the print preview's own printer, on
// the same pages, with the same QR codes, as the browser prints the sheet zkprog-cli writes.
#include "WindowHarness.h"

#include "report/ConfigSheet.h"
#include "tests/support/PrintedPages.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Prints from the window into a PDF: the preview's printer is pointed at the file and asked to paint, as
// the preview's print button does, and the preview is closed.
bool printFromWindow(WindowHarness& h, const QString& pdf) {
    bool printed = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(widget);
            if (!preview || !preview->isVisible())
                continue;
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            emit preview->paintRequested(printer);
            printed = true;
            preview->reject();
        }
    });
    h.window->findChild<QAction*>(QStringLiteral("Drukuj1"))->trigger();
    return printed;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

TEST(SheetPrint, WindowPrintsTheSamePagesAndCodesAsTheBrowser) {
    REQUIRE_PRINTING_TOOLS();
    WindowHarness h;
    h.window->openFile(QStringLiteral(ZKPROG_EXAMPLES "/office.zkl"));
    EditorModel& editor = h.program->editor;
    editor.setText(QStringLiteral("fPIN"), QStringLiteral("9183"));
    editor.setText(QStringLiteral("fPASSWORD"), QStringLiteral("5726"));
    editor.setText(QStringLiteral("fAPN_PASS"), QStringLiteral("tajneAPN77"));
    const QStringList secrets{QStringLiteral("9183"), QStringLiteral("5726"), QStringLiteral("tajneAPN77")};

    QStringList commands;
    for (const SheetCommand& command : Sheet::commands(editor))
        commands << QStringLiteral("SMSTO::") + command.command;

    for (const bool installer : {false, true}) {
        SCOPED_TRACE(installer ? "installer's copy" : "customer's copy");
        h.window->findChild<QAction*>(QStringLiteral("PokazHasla1"))->setChecked(installer);
        const QString printed = h.home.filePath(QStringLiteral("window.pdf"));
        ASSERT_TRUE(printFromWindow(h, printed));

        // The browser's pages of the same sheet.
        SheetOptions options;
        options.installerCopy = installer;
        options.date = QDate::currentDate();
        options.source = QStringLiteral("office.zkl");
        const QString html = h.home.filePath(QStringLiteral("sheet.html"));
        QFile file(html);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Sheet::render(editor, options).toUtf8());
        file.close();
        const QString browser = h.home.filePath(QStringLiteral("browser.pdf"));
        QString error;
        ASSERT_TRUE(PrintedPages::htmlToPdf(html, browser, &error)) << error.toStdString();

        const int pages = installer ? 1 + static_cast<int>((commands.size() + 14) / 15) : 1;
        EXPECT_EQ(PrintedPages::pageCount(printed), pages);
        EXPECT_EQ(PrintedPages::pageCount(browser), pages);
        const QStringList expected = installer ? sorted(commands) : QStringList();
        EXPECT_EQ(sorted(PrintedPages::qrCodes(printed, 3)).join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString());

        const QString text = PrintedPages::text(printed);
        EXPECT_TRUE(text.contains(QStringLiteral("Syrena zewnętrzna na wejściu 3")));
        for (const QString& secret : secrets)
            EXPECT_EQ(text.contains(secret), installer) << secret.toStdString();
    }
}

} // namespace
