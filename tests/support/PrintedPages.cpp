/*
 * Runs the external printing and PDF tools as child processes and turns their output into what
 * tests check. Every call goes through run, which waits up to two minutes for a tool to start and
 * two more for it to end, kills it on a timeout, and keeps its standard output once it has
 * finished, whatever its exit status. htmlToPdf makes the PDF, pageCount reads pdfinfo's report,
 * and qrCodes relies on pageCount to know how many pages to cut into strips for zbarimg. text
 * returns pdftotext's output. The calls share no state, and each temporary file lives in a
 * QTemporaryDir that is removed when its call returns.
 */
#include "tests/support/PrintedPages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace PrintedPages {
namespace {

// The limit applies to starting and, separately, to finishing: 120000 ms is two minutes each, so
// one call can wait up to four minutes.
constexpr int toolMilliseconds = 120000;

// ok is true only for a normal exit with code 0. out holds standard output once the tool has
// finished, even a failed one, and error holds the message when ok is false.
struct Run {
    bool ok = false;
    QByteArray out;
    QString error;
};

// Blocks until the tool ends. On a failed start or a timeout, ok stays false and out stays empty.
Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(toolMilliseconds)) {
        result.error = program + QStringLiteral(" did not start: ") + process.errorString();
        return result;
    }
    // Closing standard input gives a tool that reads it an end of file at once, so it does not
    // wait until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(toolMilliseconds)) {
        // Kill, then wait again, so that the process has ended before QProcess is destroyed at the
        // end of this function.
        process.kill();
        process.waitForFinished();
        result.error = program + QStringLiteral(" did not finish in time");
        return result;
    }
    result.out = process.readAllStandardOutput();
    // A crash counts as a failure even if its exit code happens to be 0.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        result.error =
            program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

// The tools are checked in the order listed, so when several are missing, only the first absent
// one in that order is named.
std::optional<QString> missingTool() {
    for (const char* tool : {"chromium", "pdftoppm", "pdfinfo", "pdftotext", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QString::fromLatin1(tool);
    return std::nullopt;
}

bool toolsRequired() {
    return !qEnvironmentVariableIsEmpty("ZKPROG_REQUIRE_TOOLS");
}

bool htmlToPdf(const QString& html, const QString& pdf, QString* error) {
    // A profile of its own, so that runs side by side do not share one.
    QTemporaryDir profile;
    // The page is passed as a file URL built from the absolute path, so a relative html path
    // resolves against this process's working directory. --print-to-pdf writes to the path given.
    const Run result =
        run(QStringLiteral("chromium"),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
             QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + pdf,
             QUrl::fromLocalFile(QFileInfo(html).absoluteFilePath()).toString()});
    // A zero exit is not enough: the PDF must exist and have content, since QFileInfo::size is 0
    // for a missing file. error must point to a string whenever this call can fail.
    if (result.ok && QFileInfo(pdf).size() > 0)
        return true;
    *error = result.ok ? QStringLiteral("chromium wrote no PDF") : result.error;
    return false;
}

int pageCount(const QString& pdf) {
    const Run result = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(result.out));
    // The multiline option lets ^ and $ match at each line of pdfinfo's report, so a line "Pages:
    // 3" gives 3. When the tool fails or prints no such line, the result is -1.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString text(const QString& pdf) {
    // The file name "-" makes pdftotext write to standard output; when the tool fails, the text is
    // empty.
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out);
}

QStringList qrCodes(const QString& pdf, int columns) {
    constexpr int dpi = 200;
    // A4 in pixels at that resolution.
    const int width = qRound(210 / 25.4 * dpi);
    const int height = qRound(297 / 25.4 * dpi);
    QTemporaryDir images;
    QStringList codes;
    // A page count of -1 from a failed pdfinfo leaves the loop empty, so the result is an empty
    // list.
    const int pages = pageCount(pdf);
    for (int page = 1; page <= pages; ++page) {
        for (int column = 0; column < columns; ++column) {
            // Integer division cuts the width into strips that meet exactly. With 3 columns the
            // left edges are 0, 551 and 1102 and the widths are 551, 551 and 552, so the last
            // strip ends at 1654.
            const int left = width * column / columns;
            // With -singlefile, pdftoppm writes to this name plus .png. Each strip overwrites that
            // one file before zbarimg reads it.
            const QString image = images.filePath(QStringLiteral("strip"));
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"), QString::number(left),
                 QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
                 QString::number(width * (column + 1) / columns - left), QStringLiteral("-H"),
                 QString::number(height), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, image});
            // Exit status 4 is an image without a code.
            const Run result =
                run(QStringLiteral("zbarimg"),
                    {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                     QStringLiteral("-Sqrcode.enable"), image + QStringLiteral(".png")});
            // zbarimg's output is used whatever its exit status. --raw gives one decoded text per
            // line with no type prefix, and -Sdisable followed by -Sqrcode.enable limits decoding
            // to QR codes.
            for (const QByteArray& line : result.out.split('\n'))
                if (!line.isEmpty())
                    codes << QString::fromUtf8(line);
        }
    }
    return codes;
}

} // namespace PrintedPages
