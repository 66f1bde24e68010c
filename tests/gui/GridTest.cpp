// The editor as the installer works in it: action cells, the rules that show and hide controls, and the
// binding of typed values to the editor model.

#include "WindowHarness.h"

#include "config/ActionLists.h"
#include "config/EditorModel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

// One expected state of a cell after a single click: its caption and the colour of its font.
struct Step {
    QString caption;
    QColor colour;
};

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);

} // namespace

// Each click moves a cell one step along its cycle. Base cells go through three captions and then
// empty; private cells go through two and then empty. An empty cell keeps the previous step's
// colour.
TEST(Grid, ClickingCellsCyclesTheirCaptionsAndColours) {
    const struct {
        const char* page;
        const char* cell;
        std::vector<Step> steps;
    } cases[] = {
        {"TabBase", "alarmCell[5][1]", {{"SMS", red}, {"CLIP", blue}, {"C/S", yellow}, {"", yellow}}},
        {"TabBase", "returnCell[2][1]", {{"SMS", red}, {"CLIP", blue}, {"C/S", yellow}, {"", yellow}}},
        {"TabPriv", "alarmCell[3][2]", {{"S", red}, {"C", blue}, {"", blue}}},
        {"TabPriv", "returnCell[10][4]", {{"S", red}, {"C", blue}, {"", blue}}},
    };
    // One harness serves all four cases in turn. The cases touch different cells, so their cycles
    // do not interfere.
    WindowHarness h;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        h.showPage(QLatin1String(c.page));
        const QString name = QLatin1String(c.cell);
        for (const Step& step : c.steps) {
            h.click(name);
            EXPECT_EQ(h.find<QAbstractButton>(name)->text(), step.caption);
            EXPECT_EQ(h.fontColour(name), step.colour);
            // The model's text for the cell must follow the caption at every step.
            EXPECT_EQ(h.program->editor.text(name), step.caption);
        }
    }
}

TEST(Grid, TheReturnCellsOfTheTestInputStayX) {
    WindowHarness h;
    // The return cells of row 1 are disabled in all four columns. Column 1 is on TabBase and
    // columns 2 to 4 are on TabPriv.
    for (int column = 1; column <= 4; ++column) {
        const QString name = ControlName::returnCell(1, column);
        h.showPage(column == 1 ? QStringLiteral("TabBase") : QStringLiteral("TabPriv"));
        auto* cell = h.find<QAbstractButton>(name);
        EXPECT_FALSE(cell->isEnabled());
        h.click(name);
        // Clicking a disabled cell leaves "X" in both the button and the model.
        EXPECT_EQ(cell->text(), QStringLiteral("X"));
        EXPECT_EQ(h.program->editor.text(name), QStringLiteral("X"));
    }
}

TEST(Grid, PointerOverAPrivateColumnLightsItsPhone) {
    WindowHarness h;
    // In this test, column 3 of an alarm row lights private phone 2. Only that phone turns green.
    QTest::mouseMove(h.find(QStringLiteral("alarmCell[4][3]")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return h.background(QStringLiteral("fPRIV_PHONE[2]")) == QColor(0, 255, 0); }, 10000));
    EXPECT_EQ(h.background(QStringLiteral("fPRIV_PHONE[1]")), QColor(Qt::white));
    EXPECT_EQ(h.background(QStringLiteral("fPRIV_PHONE[3]")), QColor(Qt::white));
    EXPECT_TRUE(h.program->editor.phoneHighlightRunning());
}

TEST(Grid, PointerOverTheObjectNumberRedensItsEdit) {
    WindowHarness h;
    h.showPage(QStringLiteral("TabGPRS"));
    // The normal background is captured first. The second wait below then checks that the colour
    // is restored, whatever it was.
    const QColor normal = h.background(QStringLiteral("fOBJECT"));
    QTest::mouseMove(h.find(QStringLiteral("fGPRS_OBJECT")));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return h.background(QStringLiteral("fOBJECT")) == QColor(255, 0, 0); }, 10000));
    QTest::mouseMove(h.find(QStringLiteral("fSERVER")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.background(QStringLiteral("fOBJECT")) == normal; }, 10000));
}

TEST(Grid, SwitchingKrn40qOffClearsAndHidesItsSmsOption) {
    WindowHarness h;
    auto* krn = h.find<QCheckBox>(QStringLiteral("fKRN40Q"));
    auto* smsOff = h.find<QCheckBox>(QStringLiteral("fKRN40Q_SMS_OFF"));
    // The first click switches fKRN40Q on, and that makes both the SMS option and the subsystem
    // up-down visible.
    h.click(QStringLiteral("fKRN40Q"));
    ASSERT_TRUE(krn->isChecked());
    EXPECT_TRUE(smsOff->isVisible());
    EXPECT_TRUE(h.find(QStringLiteral("UpDownPodsystem"))->isVisible());
    h.click(QStringLiteral("fKRN40Q_SMS_OFF"));
    EXPECT_TRUE(h.program->editor.checked(QStringLiteral("fKRN40Q_SMS_OFF")));

    // Switching off clears the SMS option in the widget and in the model, as well as hiding it.
    h.click(QStringLiteral("fKRN40Q"));
    EXPECT_FALSE(smsOff->isChecked());
    EXPECT_FALSE(smsOff->isVisible());
    EXPECT_FALSE(h.program->editor.checked(QStringLiteral("fKRN40Q_SMS_OFF")));

    // Switching on again shows the option but does not restore its earlier check.
    h.click(QStringLiteral("fKRN40Q"));
    EXPECT_TRUE(smsOff->isVisible());
    EXPECT_FALSE(smsOff->isChecked());
}

TEST(Grid, ReturnPhonesNoticeComesOncePerRunAlsoThroughTab2form) {
    const QString notice = QStringLiteral("Wlaczenie oddzielnych telefonow na POWROT powoduje zablokowanie "
                                          "mozliwosci definiowania SMSow prywatnych");
    // Both orders run, each with a fresh service-mode harness. In each pass the return phones are
    // switched on once through the image and once by clicking, in opposite order.
    for (const bool imageFirst : {true, false}) {
        SCOPED_TRACE(imageFirst ? "tab2form first" : "click first");
        WindowHarness h(
            [](const QString& dir) { writeFile(dir + QStringLiteral("svcmode.txt"), QString()); });
        auto* pages = h.find<QTabWidget>(QStringLiteral("PageControl"));
        const int privateTab = pages->indexOf(h.find(QStringLiteral("TabPriv")));
        h.showPage(QStringLiteral("TabBase"));
        const auto switchOnThroughImage = [&] {
            // Bit value 4 of image byte 14 is set. Clicking tab2form then brings the image into
            // the form, which switches cbReturnPhones on.
            h.program->image[14] |= 4;
            h.click(QStringLiteral("tab2form"));
        };
        if (imageFirst)
            switchOnThroughImage();
        else
            h.click(QStringLiteral("cbReturnPhones"));
        // Exactly one box appears on the first switch-on: an Information box with the fixed
        // caption and text.
        ASSERT_EQ(h.prompts.told.size(), 1u);
        EXPECT_EQ(h.prompts.told[0].caption, QStringLiteral("Informacja"));
        EXPECT_EQ(h.prompts.told[0].text, notice);
        EXPECT_EQ(h.prompts.told[0].icon, Prompts::Icon::Information);
        // While return phones are on, the private tab is hidden and return phone 10 is shown.
        // Switching off reverses both.
        EXPECT_FALSE(pages->isTabVisible(privateTab));
        EXPECT_TRUE(h.find(QStringLiteral("fPHONE_RETURN[10]"))->isVisible());

        // Off and on again, by the user and by the image: no second notice.
        h.click(QStringLiteral("cbReturnPhones"));
        EXPECT_TRUE(pages->isTabVisible(privateTab));
        EXPECT_FALSE(h.find(QStringLiteral("fPHONE_RETURN[10]"))->isVisible());
        if (imageFirst)
            h.click(QStringLiteral("cbReturnPhones"));
        else
            switchOnThroughImage();
        EXPECT_TRUE(h.find<QCheckBox>(QStringLiteral("cbReturnPhones"))->isChecked());
        // The count is still one after the second switch-on by the other route. The notice is tied
        // to the run, not to the route.
        EXPECT_EQ(h.prompts.told.size(), 1u);
    }
}

TEST(Grid, TypedValuesReachTheModelAndTheModelsRulesReachTheWidgets) {
    WindowHarness h;
    EditorModel& editor = h.program->editor;

    auto* prefix = h.find<QLineEdit>(QStringLiteral("prefix1"));
    QTest::keyClicks(prefix, QStringLiteral("ALARM"));
    EXPECT_EQ(editor.text(QStringLiteral("prefix1")), QStringLiteral("ALARM"));
    // Text typed into prefix1 also becomes the caption of the label for alarm prefix 7.
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("lblAlarmPrefix[7]"))->text(), QStringLiteral("ALARM"));

    auto* password = h.find<QLineEdit>(QStringLiteral("fPASSWORD"));
    password->selectAll();
    QTest::keyClicks(password, QStringLiteral("123456"));
    // Six digits are typed but only four remain, in both the widget and the model.
    EXPECT_EQ(password->text(), QStringLiteral("1234"));
    EXPECT_EQ(editor.text(QStringLiteral("fPASSWORD")), QStringLiteral("1234"));

    auto* retries = h.find<QComboBox>(QStringLiteral("fRETRY_CNT"));
    retries->setCurrentIndex(7);
    EXPECT_EQ(editor.index(QStringLiteral("fRETRY_CNT")), 7);
    editor.setIndex(QStringLiteral("fRETRY_CNT"), 2);
    // Binding works both ways. Index 7 chosen in the combo reaches the model, and index 2 set in
    // the model shows the text "3".
    EXPECT_EQ(retries->currentText(), QStringLiteral("3"));

    h.showPage(QStringLiteral("TabGPRS"));
    editor.setText(QStringLiteral("fOBJECT"), QStringLiteral("4711"));
    // The GPRS page's label mirrors the object number set in the model.
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("fGPRS_OBJECT"))->text(), QStringLiteral("4711"));

    // A radio button the user clicks again stays checked; the pair still switches.
    h.click(QStringLiteral("fINPUT_NO[7]"));
    EXPECT_TRUE(h.find<QRadioButton>(QStringLiteral("fINPUT_NO[7]"))->isChecked());
    h.click(QStringLiteral("fINPUT_NC[7]"));
    EXPECT_TRUE(editor.checked(QStringLiteral("fINPUT_NC[7]")));
    EXPECT_FALSE(h.find<QRadioButton>(QStringLiteral("fINPUT_NO[7]"))->isChecked());

    // One click on "up" brings the subsystem position to 2. The line edit shows the same number.
    h.click(QStringLiteral("up"));
    EXPECT_EQ(editor.position(QStringLiteral("UpDownPodsystem")), 2);
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("EditPodsystem"))->text(), QStringLiteral("2"));
}

TEST(Grid, PhoneCopyAndClearButtons) {
    WindowHarness h;
    h.showPage(QStringLiteral("TabBase"));
    QTest::keyClicks(h.find(QStringLiteral("fPHONE[1]")), QStringLiteral("600100200"));
    // Image2 copies row 1's phone into every row up to inputCount. fPHONE[11] is checked
    // separately and must stay empty.
    h.click(QStringLiteral("Image2"));
    for (int i = 2; i <= EditorModel::inputCount; ++i)
        EXPECT_EQ(h.find<QLineEdit>(ControlName::row("fPHONE", i))->text(), QStringLiteral("600100200"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("fPHONE[11]"))->text(), QString());
    // Image3 clears every row from 1 to inputCount, including row 1.
    h.click(QStringLiteral("Image3"));
    for (int i = 1; i <= EditorModel::inputCount; ++i)
        EXPECT_EQ(h.find<QLineEdit>(ControlName::row("fPHONE", i))->text(), QString());
}

// The window takes no input while the check box blinks, yet nothing in it turns grey: the blink shows red on
// the screen (in the check box as drawn, not only in its palette) and every other control keeps its look.
TEST(Grid, ActivatingTheControlUnitBlinksWithTheWindowDisabled) {
    WindowHarness h;
    h.showPage(QStringLiteral("TabControlUnit"));
    auto* zone = h.find(QStringLiteral("fUSE_ZONE"));
    auto* other = h.find<QCheckBox>(QStringLiteral("fARM_SIGNAL"));
    const bool otherChecked = other->isChecked();
    QWidget* pin = h.find(QStringLiteral("fPIN"));
    const QImage pinBefore = pin->grab().toImage();
    bool inputIgnored = true;
    bool drawnRed = false;
    bool lookKept = true;
    // The probe fires every 20 ms, but only while the event loop runs. It samples the window
    // during the blink started by the click below.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QTest::mouseClick(other, Qt::LeftButton);
        // A click on another check box during the blink must leave it as it was.
        inputIgnored &= other->isChecked() == otherChecked;
        const QImage drawn = zone->grab().toImage();
        for (int y = 0; y < drawn.height() && !drawnRed; ++y)
            for (int x = 0; x < drawn.width() && !drawnRed; ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // The scan stops at the first strongly red pixel in the drawn box. Once one is
                // found in any sample, later samples skip the scan.
                drawnRed = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        // The PIN edit must look pixel for pixel as it did before the blink, so no greying
        // appears.
        lookKept &= pin->grab().toImage() == pinBefore;
    });
    probe.start(20);
    h.click(QStringLiteral("CENTRALKA_ON"));
    probe.stop();
    EXPECT_TRUE(inputIgnored);
    EXPECT_TRUE(drawnRed);
    EXPECT_TRUE(lookKept);
    // After the blink the window is enabled, the zone box is checked, the four groups are shown
    // and CENTRALKA_ON is hidden.
    EXPECT_TRUE(h.window->isEnabled());
    EXPECT_TRUE(h.find<QCheckBox>(QStringLiteral("fUSE_ZONE"))->isChecked());
    for (const char* group : {"ZONE1", "DELAY", "BELL", "OUTPUTS"})
        EXPECT_TRUE(h.find(QLatin1String(group))->isVisible()) << group;
    EXPECT_FALSE(h.find(QStringLiteral("CENTRALKA_ON"))->isVisible());
}

// Every caption of both languages fits its control: labels, check boxes, radio buttons, buttons and cells,
// and group titles.
TEST(Grid, EveryCaptionFitsInBothLanguages) {
    WindowHarness h;
    // The longest caption a private cell can hold (a module or a file can put it there).
    for (int i = 1; i <= EditorModel::inputCount; ++i)
        for (int column = 2; column <= 4; ++column)
            h.program->editor.setCell(ControlName::alarmCell(i, column), QStringLiteral("C/S"), std::nullopt);
    for (const Language language : {Language::Polish, Language::English}) {
        h.window->setLanguage(language);
        // Both languages are measured in the same window, one after the other. Any clipped caption
        // is named in the failure message.
        const QStringList clipped = clippedCaptions(h.window.get());
        EXPECT_TRUE(clipped.isEmpty()) << (language == Language::English ? "English: " : "Polish: ")
                                       << clipped.join(QStringLiteral(", ")).toStdString();
    }
}
