// The configuration sheet's HTML: what the customer's copy may never hold, and the commands of the
// installer's copy. How the pages print and scan is tested through the printing tools in the CLI tests.
#include "report/ConfigSheet.h"
#include "config/EditorModel.h"
#include "sms/SmsListing.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The three edit controls whose values the customer's copy must mask; the property test changes
// only these.
const QString secrets[] = {QStringLiteral("fPIN"), QStringLiteral("fPASSWORD"), QStringLiteral("fAPN_PASS")};

// Draws 0 to 13 characters, because bounded excludes its upper bound, so both escaping and masking
// get exercised.
QString randomText(QRandomGenerator& random) {
    // Markup, control characters, Polish letters and plain letters alike.
    static const QString alphabet = QStringLiteral("<>&\"' \t\r\n\x01ąęłśżŁ0123456789abcXYZ*:;/");
    QString text;
    const int length = random.bounded(0, 14);
    for (int k = 0; k < length; ++k)
        text += alphabet[random.bounded(static_cast<int>(alphabet.size()))];
    return text;
}

// An editor with every value drawn at random, as a file or a module might leave it.
void randomise(EditorModel& editor, QRandomGenerator& random) {
    // Sets every control by its kind; a kind not listed keeps the value the editor built it with.
    for (const QString& name : editor.controlNames()) {
        const Control& c = editor.control(name);
        switch (c.kind) {
        case ControlKind::Edit:
            editor.setText(name, randomText(random));
            break;
        case ControlKind::List:
            // The range is -1 to items.size() - 1, so -1, a list with no selection, is among the
            // values drawn.
            editor.setIndex(name, random.bounded(-1, static_cast<int>(c.items.size())));
            break;
        case ControlKind::Check:
        case ControlKind::Radio:
            editor.setChecked(name, random.bounded(2) == 1);
            break;
        case ControlKind::Cell:
            // Each cell takes one of four texts, the empty one included.
            editor.setCell(name,
                           QStringList{QString(), QStringLiteral("SMS"), QStringLiteral("C"),
                                       QStringLiteral("X")}[random.bounded(4)],
                           std::nullopt);
            break;
        case ControlKind::Memo:
            editor.setLines(name, {randomText(random), randomText(random)});
            break;
        default:
            break;
        }
    }
}

// The customer's copy is the default SheetOptions with a fixed date, so two renders differ only
// where the configuration does.
SheetOptions customerCopy() {
    SheetOptions options;
    options.date = QDate(2026, 12, 13);
    return options;
}

// Property: the customer's copy carries nothing of the secrets, not even their length: two configurations
// that differ only in their secrets give the same page, byte for byte.
TEST(ConfigSheet, CustomerCopyIsTheSameWhateverTheSecrets) {
    // Seeded, so every run gives the same rounds and a failing round number can be replayed.
    QRandomGenerator random(19);
    for (int round = 0; round < 150; ++round) {
        EditorModel editor;
        randomise(editor, random);
        const QString first = Sheet::render(editor, customerCopy());
        // Each secret becomes S, up to five digits and a random text, so both its length and its
        // content change between renders.
        for (const QString& secret : secrets)
            editor.setText(secret,
                           QStringLiteral("S%1").arg(random.generate() % 100000) + randomText(random));
        ASSERT_TRUE(Sheet::render(editor, customerCopy()) == first) << "round " << round;
    }
}

// The installer's copy shows each secret as element text; the APN password is checked in escaped
// form because its markup characters are escaped.
TEST(ConfigSheet, InstallerCopyShowsTheSecretsTheCustomerCopyMasks) {
    EditorModel editor;
    editor.setText(QStringLiteral("fPIN"), QStringLiteral("9183"));
    editor.setText(QStringLiteral("fPASSWORD"), QStringLiteral("5726"));
    editor.setText(QStringLiteral("fAPN_PASS"), QStringLiteral("apn<&>77"));
    SheetOptions installer = customerCopy();
    installer.installerCopy = true;
    const QString shown = Sheet::render(editor, installer);
    const QString masked = Sheet::render(editor, customerCopy());
    for (const QString& value :
         {QStringLiteral("9183"), QStringLiteral("5726"), QStringLiteral("apn&lt;&amp;&gt;77")}) {
        EXPECT_TRUE(shown.contains(QStringLiteral(">") + value + QStringLiteral("<"))) << value.toStdString();
        EXPECT_FALSE(masked.contains(value)) << value.toStdString();
    }
    // The masked copy shows each of the three secrets as the same four dots, whatever their
    // length.
    EXPECT_EQ(masked.count(QStringLiteral(">••••<")), 3);
    // An empty one is masked too.
    editor.setText(QStringLiteral("fAPN_PASS"), QString());
    EXPECT_EQ(Sheet::render(editor, customerCopy()), masked);
}

TEST(ConfigSheet, ValuesAreTextNeverMarkup) {
    EditorModel editor;
    editor.setLines(QStringLiteral("Opis"), {QStringLiteral("<script>alert(1)</script> & \x01ok")});
    editor.setText(QStringLiteral("fAPN"), QStringLiteral("<b>apn</b>"));
    const QString html = Sheet::render(editor, customerCopy());
    // The control byte 0x01 comes out as a space, which gives two spaces after &amp;.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp;  ok")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;apn&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
}

// The sheet's commands must be the SMS listing's lines that carry the password command, each cut
// to start at "*5726*P", in the same order.
TEST(ConfigSheet, CommandsAreThoseOfTheListingWithTheirLabels) {
    EditorModel editor;
    editor.setText(QStringLiteral("fPASSWORD"), QStringLiteral("5726"));
    ConfigImage image;
    QStringList listed;
    for (const ListingLine& line : smsListing(editor, image))
        if (line.text.contains(QStringLiteral("*5726*P")))
            listed << line.text.mid(line.text.indexOf(QStringLiteral("*5726*P")));

    const std::vector<SheetCommand> commands = Sheet::commands(editor);
    QStringList found;
    for (const SheetCommand& command : commands)
        found << command.command;
    EXPECT_EQ(found, listed);
    ASSERT_GE(commands.size(), 12u);
    EXPECT_EQ(commands[0].label, QStringLiteral("SMS 1"));
    EXPECT_EQ(commands[9].label, QStringLiteral("SMS 10"));
    EXPECT_EQ(commands[10].label, QStringLiteral("Wejścia NC/NO"));
    EXPECT_EQ(commands[14].label, QStringLiteral("PIN"));
    // The locked password option carries no command and is left out.
    EXPECT_EQ(commands[15].label, QStringLiteral("Licznik naruszeń"));

    SheetOptions installer = customerCopy();
    installer.installerCopy = true;
    const QString html = Sheet::render(editor, installer);
    // The installer's copy draws one svg per command and starts a new page for each group of up to
    // 15; (size + 14) / 15 rounds up, so 16 commands give 2 pages.
    EXPECT_EQ(html.count(QStringLiteral("<svg ")), static_cast<qsizetype>(commands.size()));
    EXPECT_EQ(html.count(QStringLiteral("class=\"newpage\"")),
              static_cast<qsizetype>((commands.size() + 14) / 15));
    // No text in the customer's copy has the password between asterisks, so no command appears
    // there.
    EXPECT_FALSE(Sheet::render(editor, customerCopy()).contains(QStringLiteral("*5726*")));
}

TEST(ConfigSheet, QrCodeContentsAndRecipients) {
    // The URI is SMSTO:, the recipient, a colon and the text; an empty recipient leaves two colons
    // side by side.
    EXPECT_EQ(Sheet::smsUri(QString(), QStringLiteral("*1*PA")), QByteArray("SMSTO::*1*PA"));
    EXPECT_EQ(Sheet::smsUri(QStringLiteral("+48600111222"), QStringLiteral("*1*PA")),
              QByteArray("SMSTO:+48600111222:*1*PA"));
    const struct {
        const char* number;
        bool valid;
    } cases[] = {{"+48600111222", true}, {"600111222", true}, {"112", true},
                 {"12", false},          {"", false},         {"+", false},
                 {"48 600", false},      {"600:1", false},    {"123456789012345678901", false},
                 {"++48600", false}};
    // The cases bound the recipient: an optional single leading '+' and then digits only. Three
    // digits pass, two fail, and 21 fail; spaces and colons fail too.
    for (const auto& c : cases)
        EXPECT_EQ(Sheet::validRecipient(QString::fromUtf8(c.number)), c.valid) << c.number;
    // Content too long for a QR code gives no code.
    EXPECT_FALSE(QrCode::encode(QByteArray(4000, 'x')));
}

} // namespace
