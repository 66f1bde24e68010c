/*
 * Drives EditorModel, the editor's state, through its public calls and checks the per-control
 * state it reports: visibility, enabled state, checked state, text, list items, selected index and
 * colours. Each test builds a fresh model, changes it with setters or action calls, then reads the
 * named controls back; names of numbered rows and action cells come from the ControlName helpers.
 * Rules tie controls together, so one call can change others. The model reports such changes
 * through its changed signal and one-off messages through its notice signal.
 */
#include "config/EditorModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using ControlName::alarmCell;
using ControlName::returnCell;
using ControlName::row;

// A new model starts with its option-driven controls hidden and the first ten phone rows shown.
// The deaf-time list of input 2 has 90 entries with "3" selected, while input 1 has no deaf time:
// its list is hidden and its unit label empty.
TEST(EditorModel, FreshEditorHidesWhatItsOptionsHide) {
    EditorModel editor;
    for (const char* name :
         {"fSMS_PHONE", "ZONE1", "DELAY", "BELL", "OUTPUTS", "lblPodsystem", "EditPodsystem",
          "UpDownPodsystem", "fKRN40Q_SMS_OFF", "fGPRS_TEST_PERIOD", "labelReturnPhones"})
        EXPECT_FALSE(editor.control(QLatin1String(name)).visible) << name;
    for (const char* name : {"CENTRALKA_ON", "TabPriv", "fPRIV_PHONE[1]"})
        EXPECT_TRUE(editor.control(QLatin1String(name)).visible) << name;
    // Walks every row up to rowCount, so any row past ten must come out hidden.
    for (int i = 1; i <= EditorModel::rowCount; ++i) {
        EXPECT_EQ(editor.control(row("fPHONE", i)).visible, i <= 10) << i;
        EXPECT_EQ(editor.control(alarmCell(i, 3)).visible, i <= 10) << i;
        EXPECT_FALSE(editor.control(row("fPHONE_RETURN", i)).visible) << i;
    }
    EXPECT_EQ(editor.control(row("fINPUT_DEAF_TIME", 2)).items.size(), 90);
    EXPECT_EQ(
        editor.control(row("fINPUT_DEAF_TIME", 2)).items.value(editor.index(row("fINPUT_DEAF_TIME", 2))),
        QStringLiteral("3"));
    EXPECT_EQ(editor.text(row("lblTimeUnit", 2)), QStringLiteral("min."));
    EXPECT_EQ(editor.text(row("lblTimeUnit", 1)), QString(""));
    EXPECT_FALSE(editor.control(row("fINPUT_DEAF_TIME", 1)).visible);
    // Input 5's list opens with ten steps of one tenth, 0.1 up to 1.
    EXPECT_EQ(editor.control(row("fINPUT_DEAF_TIME", 5)).items.mid(0, 10),
              QStringList({"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
}

// Inputs 1 to 3 are fixed normally open and input 4 normally closed, with every NC box locked.
// Input 4's reset is on and editable while input 1's is locked, zone 6 is masked and locked, and
// among inputs 1 to 5 only input 4 has an editable bell mask. Every return cell of row 1 shows X
// and is locked.
TEST(EditorModel, FixedRulesOfTheSystemInputs) {
    EditorModel editor;
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(editor.checked(row("fINPUT_NO", i)));
    EXPECT_TRUE(editor.checked(row("fINPUT_NC", 4)));
    EXPECT_FALSE(editor.checked(row("fINPUT_NO", 4)));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(editor.control(row("fINPUT_NC", i)).enabled) << i;
    EXPECT_TRUE(editor.checked(row("fINPUT_RESET", 4)));
    EXPECT_TRUE(editor.control(row("fINPUT_RESET", 4)).enabled);
    EXPECT_FALSE(editor.control(row("fINPUT_RESET", 1)).enabled);
    EXPECT_TRUE(editor.checked(row("fZONE_MASK1", 6)));
    EXPECT_FALSE(editor.control(row("fZONE_MASK1", 6)).enabled);
    for (int i : {1, 2, 3, 5})
        EXPECT_FALSE(editor.control(row("fZONE_BELL_MASK1", i)).enabled) << i;
    EXPECT_TRUE(editor.control(row("fZONE_BELL_MASK1", 4)).enabled);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(editor.text(returnCell(1, c)), QStringLiteral("X"));
        EXPECT_FALSE(editor.control(returnCell(1, c)).enabled);
    }
    EXPECT_FALSE(editor.control(row("fRETURN_TEXT", 1)).enabled);

    // The rules put back what a user or a file changed.
    editor.setChecked(row("fINPUT_NO", 4), true);
    editor.setChecked(row("fINPUT_RESET", 4), false);
    editor.applyModelRules();
    EXPECT_TRUE(editor.checked(row("fINPUT_NC", 4)));
    EXPECT_TRUE(editor.checked(row("fINPUT_RESET", 4)));
}

// Each cycleCell call steps a cell to the next entry of its list and then back to empty. An alarm
// cell goes SMS in red, CLIP in blue, C/S in yellow, then empty while still yellow, so clearing
// the caption keeps the last colour.
TEST(EditorModel, CellsCycleThroughTheirListsWithColours) {
    EditorModel editor;
    const QString base = alarmCell(5, 1);
    std::vector<std::pair<QString, Rgb>> seen;
    for (int click = 0; click < 4; ++click) {
        editor.cycleCell(base);
        seen.emplace_back(editor.text(base), editor.control(base).fontColor);
    }
    const std::vector<std::pair<QString, Rgb>> expected{{"SMS", ActionLists::red},
                                                        {"CLIP", ActionLists::blue},
                                                        {"C/S", ActionLists::yellow},
                                                        {"", ActionLists::yellow}};
    EXPECT_EQ(seen, expected);

    // A return cell cycles through a shorter list: S, C, then empty.
    const QString priv = returnCell(7, 3);
    QStringList captions;
    for (int click = 0; click < 3; ++click) {
        editor.cycleCell(priv);
        captions << editor.text(priv);
    }
    EXPECT_EQ(captions, QStringList({"S", "C", ""}));

    // A locked return cell of row 1 ignores cycling and keeps its X.
    editor.cycleCell(returnCell(1, 1));
    EXPECT_EQ(editor.text(returnCell(1, 1)), QStringLiteral("X"));
}

// Checking fKRN40Q shows its SMS-off option and the subsystem spinner. Unchecking it clears and
// hides the option, and checking it again does not bring back the old tick.
TEST(EditorModel, Krn40qOffClearsAndHidesItsSmsOption) {
    EditorModel editor;
    editor.setChecked(QStringLiteral("fKRN40Q"), true);
    EXPECT_TRUE(editor.control(QStringLiteral("fKRN40Q_SMS_OFF")).visible);
    EXPECT_TRUE(editor.control(QStringLiteral("UpDownPodsystem")).visible);
    editor.setChecked(QStringLiteral("fKRN40Q_SMS_OFF"), true);
    editor.setChecked(QStringLiteral("fKRN40Q"), false);
    EXPECT_FALSE(editor.checked(QStringLiteral("fKRN40Q_SMS_OFF")));
    EXPECT_FALSE(editor.control(QStringLiteral("fKRN40Q_SMS_OFF")).visible);
    editor.setChecked(QStringLiteral("fKRN40Q"), true);
    EXPECT_FALSE(editor.checked(QStringLiteral("fKRN40Q_SMS_OFF")));
}

// Turning separate return phones on hides the private tab and shows return phone rows up to 10 but
// not 11; turning it off shows the tab again. Only the first turn-on of a model emits notice, with
// a title and a message as its two arguments, so the second turn-on adds none.
TEST(EditorModel, ReturnPhonesNoticeOncePerRun) {
    EditorModel editor;
    QSignalSpy notices(&editor, &EditorModel::notice);
    editor.setChecked(QStringLiteral("cbReturnPhones"), true);
    EXPECT_FALSE(editor.control(QStringLiteral("TabPriv")).visible);
    EXPECT_TRUE(editor.control(row("fPHONE_RETURN", 10)).visible);
    EXPECT_FALSE(editor.control(row("fPHONE_RETURN", 11)).visible);
    editor.setChecked(QStringLiteral("cbReturnPhones"), false);
    EXPECT_TRUE(editor.control(QStringLiteral("TabPriv")).visible);
    editor.setChecked(QStringLiteral("cbReturnPhones"), true);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Informacja"));
    EXPECT_EQ(notices[0][1].toString(),
              QStringLiteral("Wlaczenie oddzielnych telefonow na POWROT powoduje zablokowanie mozliwosci "
                             "definiowania SMSow prywatnych"));
}

// Setting the two prefixes copies them into the prefix label of every row, and the object number
// is mirrored into the GPRS object field.
TEST(EditorModel, EditRulesFollowTheirEdits) {
    EditorModel editor;
    editor.setText(QStringLiteral("prefix1"), QStringLiteral("ALARM"));
    editor.setText(QStringLiteral("prefix2"), QStringLiteral("OK"));
    editor.setText(QStringLiteral("fOBJECT"), QStringLiteral("1234"));
    for (int i = 1; i <= EditorModel::rowCount; ++i) {
        EXPECT_EQ(editor.text(row("lblAlarmPrefix", i)), QStringLiteral("ALARM"));
        EXPECT_EQ(editor.text(row("lblReturnPrefix", i)), QStringLiteral("OK"));
    }
    EXPECT_EQ(editor.text(QStringLiteral("fGPRS_OBJECT")), QStringLiteral("1234"));

    editor.setText(row("fPHONE", 1), QStringLiteral("600"));
    // copyFirstPhone copies phone 1 into the other rows, and an empty phone 1 clears them.
    editor.copyFirstPhone();
    EXPECT_EQ(editor.text(row("fPHONE", 10)), QStringLiteral("600"));
    editor.setText(row("fPHONE", 1), QString(""));
    editor.copyFirstPhone();
    EXPECT_EQ(editor.text(row("fPHONE", 7)), QString(""));

    // Positions are clamped, 42 becoming 9, and the edit box beside the spinner shows the clamped
    // value. An index past the end of fEVENT_CNT's list reads back as -1.
    editor.setPosition(QStringLiteral("UpDownPodsystem"), 42);
    EXPECT_EQ(editor.position(QStringLiteral("UpDownPodsystem")), 9);
    EXPECT_EQ(editor.text(QStringLiteral("EditPodsystem")), QStringLiteral("9"));
    editor.setIndex(QStringLiteral("fEVENT_CNT"), 9);
    EXPECT_EQ(editor.index(QStringLiteral("fEVENT_CNT")), -1);
}

// highlightPrivatePhone(3) turns the second private phone row lime, leaves the first white and
// starts a timer; endPhoneHighlight restores white and stops the timer.
TEST(EditorModel, PhoneHighlightEndsWithItsTimer) {
    EditorModel editor;
    editor.highlightPrivatePhone(3);
    EXPECT_EQ(editor.control(row("fPRIV_PHONE", 2)).background, ActionLists::lime);
    EXPECT_EQ(editor.control(row("fPRIV_PHONE", 1)).background, ActionLists::white);
    EXPECT_TRUE(editor.phoneHighlightRunning());
    editor.endPhoneHighlight();
    EXPECT_EQ(editor.control(row("fPRIV_PHONE", 2)).background, ActionLists::white);
    EXPECT_FALSE(editor.phoneHighlightRunning());
}

// activateControlUnit finishes its blink before it returns, since the results are read right after
// the call. The window is disabled for the blink and enabled after it, giving two TForm1
// announcements, and fUSE_ZONE is announced in red ten times. Afterwards the option is checked and
// black, the zone controls are shown and the activation control is hidden.
TEST(EditorModel, ActivatingTheControlUnitBlinksWithTheWindowDisabled) {
    EditorModel editor;
    std::vector<bool> windowStates;
    int redBlinks = 0;
    QObject::connect(&editor, &EditorModel::changed, [&](const QString& name) {
        if (name == QLatin1String("TForm1"))
            windowStates.push_back(editor.control(name).enabled);
        if (name == QLatin1String("fUSE_ZONE") && editor.control(name).fontColor == ActionLists::red)
            ++redBlinks;
    });
    editor.activateControlUnit(1);
    EXPECT_EQ(windowStates, std::vector<bool>({false, true}));
    EXPECT_EQ(redBlinks, 10);
    EXPECT_TRUE(editor.checked(QStringLiteral("fUSE_ZONE")));
    EXPECT_TRUE(editor.control(QStringLiteral("ZONE1")).visible);
    EXPECT_FALSE(editor.control(QStringLiteral("CENTRALKA_ON")).visible);
    EXPECT_EQ(editor.control(QStringLiteral("fUSE_ZONE")).fontColor, ActionLists::black);
}

// Captions stay null until a language is first chosen. Switching to English sets captions and
// relabels list items while keeping each selected index; switching back to Polish restores the
// Polish captions and items.
TEST(EditorModel, LanguageSwitchSetsCaptionsAndKeepsTheRelabelledSelections) {
    EditorModel editor;
    EXPECT_TRUE(editor.text(QStringLiteral("ToolButton1")).isNull());
    editor.setIndex(QStringLiteral("fECONO_MODE"), 1);
    editor.setIndex(QStringLiteral("fCLIP_TIME"), 0);
    editor.btnLanguageClick(Language::English);
    EXPECT_EQ(editor.text(QStringLiteral("ToolButton1")), QStringLiteral("Open"));
    EXPECT_EQ(editor.text(row("lblInput", 2)), QStringLiteral("AC 200V*"));
    EXPECT_EQ(editor.text(QStringLiteral("fUSE_ZONE")), QStringLiteral("Activate the control unit"));
    EXPECT_EQ(editor.control(QStringLiteral("fECONO_MODE")).items, QStringList({"NO", "YES"}));
    EXPECT_EQ(editor.index(QStringLiteral("fECONO_MODE")), 1);
    EXPECT_EQ(editor.index(QStringLiteral("fCLIP_TIME")), 0);
    EXPECT_EQ(editor.control(QStringLiteral("fBELL_TIME")).items.value(0), QStringLiteral("Until disarm"));
    editor.btnLanguageClick(Language::Polish);
    EXPECT_EQ(editor.text(QStringLiteral("ToolButton1")), QStringLiteral("Otwórz"));
    EXPECT_EQ(editor.text(QStringLiteral("fKRN40Q")), QStringLiteral("Tryb KNR40Q"));
    EXPECT_EQ(editor.text(QStringLiteral("TabControlUnit")), QStringLiteral("CENTRALKA"));
    EXPECT_EQ(editor.control(QStringLiteral("fCLIP_TIME")).items, QStringList({"Krótki", "Średni", "Długi"}));
}

// Every selection of the two relabelled lists, none included, survives a switch either way; the bell time,
// whose first entry is relabelled too, keeps its selection as well.
TEST(EditorModel, EveryListSelectionSurvivesLanguageSwitches) {
    const struct {
        int econo;
        int clip;
        int bell;
    } cases[] = {{0, 0, 0}, {1, 1, 5}, {1, 2, 0}, {0, 2, 20}, {-1, -1, -1}};
    for (const auto& c : cases) {
        EditorModel editor;
        editor.setIndex(QStringLiteral("fECONO_MODE"), c.econo);
        editor.setIndex(QStringLiteral("fCLIP_TIME"), c.clip);
        editor.setIndex(QStringLiteral("fBELL_TIME"), c.bell);
        // The spy starts after the selections are made, so it records only what the switches
        // announce.
        QSignalSpy changes(&editor, &EditorModel::changed);
        // English, Polish, English covers both directions and a return into a language already
        // used.
        for (const Language language : {Language::English, Language::Polish, Language::English}) {
            editor.btnLanguageClick(language);
            EXPECT_EQ(editor.index(QStringLiteral("fECONO_MODE")), c.econo) << c.econo;
            EXPECT_EQ(editor.index(QStringLiteral("fCLIP_TIME")), c.clip) << c.clip;
            EXPECT_EQ(editor.index(QStringLiteral("fBELL_TIME")), c.bell) << c.bell;
        }
        // The window refills the lists from these announcements.
        EXPECT_TRUE(changes.contains(QVariantList{QStringLiteral("fECONO_MODE")}));
        EXPECT_TRUE(changes.contains(QVariantList{QStringLiteral("fCLIP_TIME")}));
    }
}

} // namespace
