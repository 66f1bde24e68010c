/*
 * Builds the printable configuration sheet as one HTML string: render hands the editor and options
 * to a Writer, which appends the document head, then each section in a fixed order, to its own
 * html member and returns it. Values come from EditorModel as the window shows them, and captions
 * come from Captions in the chosen language. The installer's copy ends with command pages, whose
 * commands Sheet::commands gathers by running the SMS listing over a fresh ConfigImage. smsUri and
 * validRecipient shape and check the number the QR codes address.
 */
#include "report/ConfigSheet.h"

#include "config/ConfigImage.h"
#include "config/ControlCaptions.h"
#include "config/EditorModel.h"
#include "sms/SmsListing.h"

#include <QStringList>

#include <utility>

namespace {

// The number of input rows in the inputs table, and of check boxes scanned for the zone masks.
constexpr int N = EditorModel::inputCount;
// The StringTable entries that yesNo reads for true and for false.
constexpr int yesPair = 2;
constexpr int noPair = 3;

// The sheet's own texts, Polish and English.
struct Text {
    const char* polish;
    const char* english;
};

namespace T {
constexpr Text title{"Karta konfiguracji modułu", "Module configuration sheet"};
constexpr Text customerCopy{"Egzemplarz klienta", "Customer's copy"};
constexpr Text installerCopy{"Egzemplarz instalatora – zawiera hasła",
                             "Installer's copy – holds the passwords"};
constexpr Text date{"Data", "Date"};
constexpr Text file{"Plik", "File"};
constexpr Text contact{"Styk", "Contact"};
constexpr Text actions{"akcje", "actions"};
constexpr Text code{"kod SMS", "SMS code"};
constexpr Text privateText{"SMS prywatny", "private SMS"};
constexpr Text returnPhone{"Telefon (powrót)", "Phone (return)"};
constexpr Text actionsKey{
    "Akcje: telefon CLIP/SMS / telefony 1, 2, 3 (S – SMS, C – CLIP, C/S – CLIP i SMS).",
    "Actions: CLIP/SMS phone / phones 1, 2, 3 (S – SMS, C – CLIP, C/S – CLIP and SMS)."};
constexpr Text phones{"Telefony", "Phones"};
constexpr Text smsPhone{"Oddzielny telefon do SMSów", "Separate phone for SMS"};
constexpr Text zone{"Centralka", "Control unit"};
constexpr Text bellInputs{"Sygnalizator: wejścia", "Bell: inputs"};
constexpr Text output{"Wyjście", "Output"};
constexpr Text none{"brak", "none"};
constexpr Text commands{"Polecenia SMS", "SMS commands"};
// The %1 receives the recipient in commandPages.
constexpr Text commandsTo{"Kod QR otwiera wiadomość z poleceniem do numeru %1.",
                          "Each QR code opens a message holding the command, to %1."};
constexpr Text commandsNoNumber{
    "Kod QR otwiera wiadomość z poleceniem; numer modułu wpisuje się w telefonie.",
    "Each QR code opens a message holding the command; the module's number is "
    "entered on the phone."};
constexpr Text page{"strona", "page"};
} // namespace T

// Stands in for each secret on the customer's copy, with the same length whatever the secret
// holds.
const char* const mask = "••••";

// Lengths in points: both engines measure them alike.
const char* const style = "@page { size: A4; margin: 12mm; }\n"
                          "body { font-family: 'DejaVu Sans', sans-serif; font-size: 8pt; color: #000; }\n"
                          "h1 { font-size: 14pt; margin: 0 0 3pt 0; }\n"
                          "h2 { font-size: 10pt; margin: 8pt 0 3pt 0; }\n"
                          "p { margin: 0 0 3pt 0; }\n"
                          "table { border-collapse: collapse; width: 100%; }\n"
                          "th, td { border: 1px solid #777; padding: 1pt 2pt; text-align: left; "
                          "vertical-align: top; }\n"
                          "th { background-color: #e6e6e6; font-weight: bold; }\n"
                          "td.name { background-color: #f3f3f3; }\n"
                          "td.qr { text-align: center; padding: 5pt 2pt; width: 33%; }\n"
                          ".command { font-family: 'DejaVu Sans Mono', monospace; font-size: 6.5pt; "
                          "word-break: break-all; }\n"
                          ".newpage { page-break-before: always; break-before: page; }\n";

// Writer appends to html and never clears it, so run is meant to be called once per Writer; a
// second call would repeat the whole document.
class Writer {
public:
    Writer(const EditorModel& editor, const SheetOptions& options) : editor(editor), options(options) {}

    // The order of the calls below is the order of the sections on the page; the title in the head
    // is escaped together with the object number.
    QString run() {
        html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">")
                    .arg(english() ? QStringLiteral("en") : QStringLiteral("pl"));
        html += QStringLiteral("<title>%1</title>\n<style>\n%2</style></head>\n<body>\n")
                    .arg(escaped(tr(T::title) + QStringLiteral(" ") + objectNumber()), QLatin1String(style));
        heading();
        systemParameters();
        inputs();
        phones();
        gprs();
        controlUnit();
        description();
        if (options.installerCopy)
            commandPages();
        html += QStringLiteral("</body></html>\n");
        return html;
    }

private:
    bool english() const { return options.language == Language::English; }
    // Any language other than English gets the Polish text.
    QString tr(const Text& text) const { return QString::fromUtf8(english() ? text.english : text.polish); }

    // Text from a file or a module goes onto the page without markup or control characters.
    static QString escaped(QString text) {
        // Non-printing characters such as a tab or a line break become spaces before escaping, so
        // "a\tb" reaches the page as "a b".
        for (QChar& c : text)
            if (!c.isPrint())
                c = QLatin1Char(' ');
        return text.toHtmlEscaped();
    }

    QString yesNo(bool on) const { return StringTable::text(on ? yesPair : noPair, options.language); }

    // The object number appears in the title, the heading and every command page heading.
    QString objectNumber() const { return editor.text(QStringLiteral("fOBJECT")); }

    // What a control shows, as the window shows it.
    QString shown(const QString& name) const {
        // A list with no selected item but a kept value shows that value in parentheses, so kept
        // "7" gives "(7)". Otherwise QList::value yields the selected item, or an empty string
        // when the index is out of range, such as -1.
        const Control& c = editor.control(name);
        switch (c.kind) {
        case ControlKind::List:
            if (c.index < 0 && c.kept)
                return QStringLiteral("(%1)").arg(*c.kept);
            return c.items.value(c.index);
        case ControlKind::Check:
        case ControlKind::Radio:
            return yesNo(c.checked);
        case ControlKind::UpDown:
            return QString::number(c.position);
        default:
            return c.text;
        }
    }

    // The customer's copy masks a secret even when it is empty: whether one is set is not for the page to
    // say.
    QString secret(const QString& name) const {
        // Reads the editor's text only for the installer's copy; the customer's copy always gets
        // the mask.
        return options.installerCopy ? editor.text(name) : QString::fromUtf8(mask);
    }

    // A table of captions and values, two pairs to a row.
    void pairs(const std::vector<std::pair<QString, QString>>& items) {
        // Items go two to a row, and an odd count pads the last row with empty cells, so five
        // items make three rows. Both caption and value are escaped here, so callers pass plain
        // text.
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\">\n");
        for (std::size_t k = 0; k < items.size(); k += 2) {
            html += QStringLiteral("<tr>");
            for (std::size_t j = k; j < k + 2; ++j) {
                if (j < items.size())
                    html +=
                        QStringLiteral("<td class=\"name\" width=\"25%\">%1</td><td width=\"25%\">%2</td>")
                            .arg(escaped(items[j].first), escaped(items[j].second));
                else
                    html += QStringLiteral("<td class=\"name\" width=\"25%\"></td><td width=\"25%\"></td>");
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }

    std::pair<QString, QString> value(const QString& control) const {
        // Pairs the caption Captions gives for the control's value with the value as shown.
        return {Captions::ofValue(control, options.language), shown(control)};
    }

    void section(const QString& title) { html += QStringLiteral("<h2>%1</h2>\n").arg(escaped(title)); }

    void heading() {
        html += QStringLiteral("<h1>%1</h1>\n").arg(escaped(tr(T::title)));
        // The date format follows the language: yyyy-MM-dd for English, dd.MM.yyyy otherwise.
        QStringList facts{Captions::bare(QStringLiteral("lblObjectNumber"), options.language) +
                              QStringLiteral(": <b>") + escaped(objectNumber()) + QStringLiteral("</b>"),
                          escaped(tr(T::date)) + QStringLiteral(": ") +
                              options.date.toString(english() ? QStringLiteral("yyyy-MM-dd")
                                                              : QStringLiteral("dd.MM.yyyy"))};
        // The file is named only when options.source is not empty.
        if (!options.source.isEmpty())
            facts << escaped(tr(T::file)) + QStringLiteral(": ") + escaped(options.source);
        facts << QStringLiteral("<b>%1</b>")
                     .arg(escaped(tr(options.installerCopy ? T::installerCopy : T::customerCopy)));
        // The facts are joined on one line with a middle dot between non-breaking spaces.
        html += QStringLiteral("<p>%1</p>\n").arg(facts.join(QStringLiteral(" &nbsp;·&nbsp; ")));
    }

    void systemParameters() {
        section(Captions::bare(QStringLiteral("gbSysParams"), options.language));
        // The PIN and the module password go through secret so that the customer's copy masks
        // them.
        std::vector<std::pair<QString, QString>> items{
            {Captions::ofValue(QStringLiteral("fPIN"), options.language), secret(QStringLiteral("fPIN"))},
            {Captions::ofValue(QStringLiteral("fPASSWORD"), options.language),
             secret(QStringLiteral("fPASSWORD"))}};
        // The order of these controls is the order of the table's cells.
        for (const char* control : {"fEVENT_CNT", "fEVENT_CNT_RESET", "fTEST_PERIOD", "fECONO_MODE",
                                    "fRETRY_CNT", "fCLIP_TIME", "fKRN40Q", "fKRN40Q_SMS_OFF",
                                    "UpDownPodsystem", "fTEST_ON_CLIP", "fENABLE_CONTROL_SMS", "fUSE_ZONE"})
            items.push_back(value(QLatin1String(control)));
        pairs(items);
    }

    // An input's actions: the CLIP/SMS phone's cell, then the three private phones' cells.
    QString actions(bool alarm, int row) const {
        // Each cell is the text of one action control of the row, with "·" standing for an empty
        // one. Columns 1 to 4 give "c1 / c2 c3 c4", so S, empty, C and C/S become "S / · C C/S".
        // The result is already escaped, and inputs puts it into the row without escaping it
        // again.
        const auto cell = [&](int column) {
            const QString caption = editor.text(alarm ? ControlName::alarmCell(row, column)
                                                      : ControlName::returnCell(row, column));
            return caption.isEmpty() ? QStringLiteral("·") : escaped(caption);
        };
        return cell(1) + QStringLiteral(" / ") + cell(2) + QStringLiteral(" ") + cell(3) +
               QStringLiteral(" ") + cell(4);
    }

    QString inputTime(int row) const {
        // Returns an empty string when the row's time list is hidden; otherwise it returns the
        // shown value and the text of the row's unit label, joined by a space.
        const QString list = ControlName::row("fINPUT_DEAF_TIME", row);
        if (!editor.control(list).visible)
            return QString();
        return shown(list) + QStringLiteral(" ") + editor.text(ControlName::row("lblTimeUnit", row));
    }

    void inputs() {
        section(Captions::bare(QStringLiteral("GroupBox1"), options.language));
        // This check chooses between one return-phone column and two private-text columns, and the
        // heads and every row below must follow the same choice.
        const bool returnPhones = editor.checked(QStringLiteral("cbReturnPhones"));
        const QString alarm = Captions::bare(QStringLiteral("lblAlarm"), options.language);
        const QString back = Captions::bare(QStringLiteral("lblReturn"), options.language);
        QStringList heads{Captions::bare(QStringLiteral("GroupBox1"), options.language),
                          tr(T::contact),
                          Captions::bare(QStringLiteral("lblDeafTime"), options.language),
                          Captions::bare(QStringLiteral("lblReset"), options.language),
                          alarm + QStringLiteral(": ") + tr(T::actions),
                          alarm + QStringLiteral(": ") + tr(T::code),
                          back + QStringLiteral(": ") + tr(T::actions),
                          back + QStringLiteral(": ") + tr(T::code),
                          Captions::bare(QStringLiteral("lblCLIPSMSPhone"), options.language)};
        // The return phones take the bytes of the private texts: the module holds one or the other.
        if (returnPhones)
            heads << tr(T::returnPhone);
        else
            heads << alarm + QStringLiteral(": ") + tr(T::privateText)
                  << back + QStringLiteral(": ") + tr(T::privateText);
        // The head row is written before any input row, one escaped th for each head.
        html +=
            QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\">\n<tr>");
        for (const QString& head : heads)
            html += QStringLiteral("<th>%1</th>").arg(escaped(head));
        html += QStringLiteral("</tr>\n");
        // The prefixes are read once and added to each row's private texts.
        const QString alarmPrefix = editor.text(QStringLiteral("prefix1"));
        const QString returnPrefix = editor.text(QStringLiteral("prefix2"));
        for (int i = 1; i <= N; ++i) {
            // The cells must stay in the order of heads. The contact reads NC when its box is
            // checked and NO otherwise.
            QStringList cells{escaped(editor.text(ControlName::row("lblInput", i))),
                              editor.checked(ControlName::row("fINPUT_NC", i)) ? QStringLiteral("NC")
                                                                               : QStringLiteral("NO"),
                              escaped(inputTime(i)),
                              escaped(yesNo(editor.checked(ControlName::row("fINPUT_RESET", i)))),
                              actions(true, i),
                              escaped(editor.text(ControlName::row("fALARM_TEXT", i))),
                              actions(false, i),
                              escaped(editor.text(ControlName::row("fRETURN_TEXT", i))),
                              escaped(editor.text(ControlName::row("fPHONE", i)))};
            if (returnPhones) {
                cells << escaped(editor.text(ControlName::row("fPHONE_RETURN", i)));
            } else {
                // An empty private text stays empty. Otherwise the prefix, a space and the text
                // are trimmed together: prefix "ALM" and text "door" give "ALM door", and an empty
                // prefix with "door" gives "door".
                const auto privateText = [&](const QString& prefix, const char* stem) {
                    const QString text = editor.text(ControlName::row(stem, i));
                    return escaped(text.isEmpty() ? QString() : (prefix + QLatin1Char(' ') + text).trimmed());
                };
                cells << privateText(alarmPrefix, "fALARM_PRIV_TEXT");
                // The first input's private return text has no bytes: they continue the GPRS texts.
                cells << (i == 1 ? QString() : privateText(returnPrefix, "fRETURN_PRIV_TEXT"));
            }
            // Each cell is already escaped, so the row is joined as it stands.
            html += QStringLiteral("<tr><td>") + cells.join(QStringLiteral("</td><td>")) +
                    QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n<p>%1</p>\n").arg(escaped(tr(T::actionsKey)));
    }

    void phones() {
        section(tr(T::phones));
        std::vector<std::pair<QString, QString>> items;
        // The three private phones take the first three cells.
        for (int k = 1; k <= 3; ++k)
            items.push_back(value(ControlName::row("fPRIV_PHONE", k)));
        // Shows the separate SMS phone's number only while its check box is on, and the "no" word
        // otherwise.
        items.push_back({tr(T::smsPhone), editor.checked(QStringLiteral("fUSE_SMS_PHONE"))
                                              ? editor.text(QStringLiteral("fSMS_PHONE"))
                                              : yesNo(false)});
        items.push_back(value(QStringLiteral("prefix1")));
        items.push_back(value(QStringLiteral("prefix2")));
        pairs(items);
    }

    void gprs() {
        // The APN password is masked like the other secrets, and the test period is listed only
        // while its control is visible.
        section(Captions::bare(QStringLiteral("TabGPRS"), options.language));
        std::vector<std::pair<QString, QString>> items;
        for (const char* control : {"fUSE_GPRS", "fSERVER", "fPORT", "fAPN", "fAPN_USER"})
            items.push_back(value(QLatin1String(control)));
        items.push_back({Captions::ofValue(QStringLiteral("fAPN_PASS"), options.language),
                         secret(QStringLiteral("fAPN_PASS"))});
        if (editor.control(QStringLiteral("fGPRS_TEST_PERIOD")).visible)
            items.push_back(value(QStringLiteral("fGPRS_TEST_PERIOD")));
        pairs(items);
    }

    // The heads of the inputs whose check box of a row is on ("1, 2"), or "brak".
    QString checkedInputs(const char* stem) const {
        // Collects the lblZoneHead texts of the rows whose box is checked, joined as "1, 2". If no
        // box is checked, it returns the "none" text. Escaping is left to pairs.
        QStringList heads;
        for (int i = 1; i <= N; ++i)
            if (editor.checked(ControlName::row(stem, i)))
                heads << editor.text(ControlName::row("lblZoneHead", i));
        return heads.isEmpty() ? tr(T::none) : heads.join(QStringLiteral(", "));
    }

    QString outputMode(int output) const {
        // Returns the caption of the first checked mode of the output, or an empty string when
        // none is checked.
        for (int m = 1; m <= EditorModel::outputModes; ++m)
            if (editor.checked(ControlName::outputType(output, m)))
                return Captions::text(ControlName::outputType(output, m), options.language);
        return QString();
    }

    // The control unit's settings matter only while it is on.
    void controlUnit() {
        // With the control unit off, the sheet has no control unit section at all.
        if (!editor.checked(QStringLiteral("fUSE_ZONE")))
            return;
        section(tr(T::zone));
        std::vector<std::pair<QString, QString>> items{
            {Captions::bare(QStringLiteral("lblInput1Blocking"), options.language),
             checkedInputs("fZONE_MASK1")},
            {tr(T::bellInputs), checkedInputs("fZONE_BELL_MASK1")}};
        for (const char* control : {"fZONE1_DELAY", "fARM_DELAY", "fBELL_TIME", "fARM_SIGNAL"})
            items.push_back(value(QLatin1String(control)));
        // Each output gets one cell, named "Output 1", "Output 2" and so on in the chosen
        // language.
        for (int o = 1; o <= EditorModel::outputCount; ++o)
            items.push_back({tr(T::output) + QStringLiteral(" %1").arg(o), outputMode(o)});
        pairs(items);
    }

    void description() {
        // The description section is left out when the Opis control has no lines; otherwise each
        // line is escaped and the lines are separated by <br>.
        const QStringList lines = editor.lines(QStringLiteral("Opis"));
        if (lines.isEmpty())
            return;
        section(Captions::bare(QStringLiteral("lblConfigDescription"), options.language));
        QStringList shownLines;
        for (const QString& line : lines)
            shownLines << escaped(line);
        html += QStringLiteral("<p>%1</p>\n").arg(shownLines.join(QStringLiteral("<br>")));
    }

    QString qr(const QString& command) const {
        // Data a QR code cannot hold gives an empty cell image. A drawQr given in options draws
        // the code; otherwise it becomes inline SVG, in both cases qrMillimetres wide.
        const std::optional<QrCode> code = QrCode::encode(Sheet::smsUri(options.recipient, command));
        if (!code)
            return QString();
        return options.drawQr ? options.drawQr(*code, Sheet::qrMillimetres) : code->svg(Sheet::qrMillimetres);
    }

    // The commands on pages of their own, a fixed number to a page, so that every engine breaks the pages
    // at the same places and no code is cut in two.
    void commandPages() {
        // Sheet::commands runs the SMS listing again, so it can throw as form2tab does.
        const std::vector<SheetCommand> all = Sheet::commands(editor);
        const std::size_t perPage = Sheet::commandsAcross * Sheet::commandRowsPerPage;
        // The page count is rounded up: with three across and five down, 15 fit on a page, so 31
        // commands need (31 + 14) / 15 = 3 pages. No commands means no pages.
        const std::size_t pages = (all.size() + perPage - 1) / perPage;
        const QString note =
            options.recipient.isEmpty() ? tr(T::commandsNoNumber) : tr(T::commandsTo).arg(options.recipient);
        for (std::size_t p = 0; p < pages; ++p) {
            // The newpage class starts each command page on a new sheet. The first arg fills %1 to
            // %3, and the next two fill the page number, counted from 1, and the page count.
            html += QStringLiteral("<h2 class=\"newpage\">%1 – %2 %3 (%4/%5)</h2>\n")
                        .arg(escaped(tr(T::commands)), escaped(objectNumber()), tr(T::page))
                        .arg(p + 1)
                        .arg(pages);
            html += QStringLiteral("<p>%1</p>\n").arg(escaped(note));
            html +=
                QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" border=\"1\">\n");
            for (std::size_t row = 0; row < Sheet::commandRowsPerPage; ++row) {
                // The index of the row's first command; page 2 (p = 1), row 2 starts at 15 + 2·3 =
                // 21. A row past the last command ends the page.
                const std::size_t first = p * perPage + row * Sheet::commandsAcross;
                if (first >= all.size())
                    break;
                html += QStringLiteral("<tr>");
                // Cells after the last command stay empty so that the row keeps three columns.
                for (std::size_t k = first; k < first + Sheet::commandsAcross; ++k) {
                    if (k >= all.size()) {
                        html += QStringLiteral("<td class=\"qr\" width=\"33%\"></td>");
                        continue;
                    }
                    // The QR markup goes in unescaped, while the label and the command are
                    // escaped. Numbers run on across pages as k + 1.
                    html += QStringLiteral(
                                "<td class=\"qr\" width=\"33%\" align=\"center\">%1<br><b>%2. %3</b><br>"
                                "<span class=\"command\">%4</span></td>")
                                .arg(qr(all[k].command))
                                .arg(k + 1)
                                .arg(escaped(all[k].label), escaped(all[k].command));
                }
                html += QStringLiteral("</tr>\n");
            }
            html += QStringLiteral("</table>\n");
        }
    }

    // Writer holds references only, so it must not outlive the editor and options it was given;
    // render keeps it within one call.
    const EditorModel& editor;
    const SheetOptions& options;
    QString html;
};

// A label without the padding and the colon that set the command apart in the listing.
QString bareLabel(QString label) {
    // Trims the label, drops one trailing colon and trims again, so "PIN                      : "
    // gives "PIN" and "SMS 3:" gives "SMS 3".
    label = label.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label.trimmed();
}

} // namespace

namespace Sheet {

QString render(const EditorModel& editor, const SheetOptions& options) {
    return Writer(editor, options).run();
}

std::vector<SheetCommand> commands(const EditorModel& editor) {
    // smsListing fills this image through form2tab; its contents are not used after the listing is
    // made.
    ConfigImage image;
    const std::vector<ListingLine> lines = smsListing(editor, image);
    std::vector<SheetCommand> found;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const ListingLine& line = lines[k];
        // Blank lines, rules and headers carry no command and are skipped.
        if (line.command.isEmpty())
            continue;
        // A command of the whole exchange stands alone on its line, under its "SMS n:".
        QString label = bareLabel(line.text.chopped(line.command.size()));
        if (label.isEmpty() && k > 0)
            label = bareLabel(lines[k - 1].text);
        found.push_back({label, line.command});
    }
    return found;
}

QByteArray smsUri(const QString& recipient, const QString& command) {
    // An empty recipient gives "SMSTO::" followed by the command, leaving the number to the phone.
    return QByteArrayLiteral("SMSTO:") + recipient.toUtf8() + ':' + command.toUtf8();
}

bool validRecipient(const QString& number) {
    // A leading "+" is set aside before counting, so "+48123" leaves five digits and is accepted.
    // "12" is too short, and "12-3" fails because of the dash.
    const QStringView digits =
        number.startsWith(QLatin1Char('+')) ? QStringView(number).mid(1) : QStringView(number);
    if (digits.size() < 3 || digits.size() > 20)
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace Sheet
