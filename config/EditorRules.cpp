/*
 * Rules fired by the editor's setters and actions. checkRule and textRule dispatch by control
 * name: click rules show or hide dependent controls, and change rules copy the prefix and object
 * edits into their labels. applyModelRules fixes the contact kind, time and locks of the system
 * input rows. The other methods handle a cell click, the private phone highlight timed by timer2,
 * the blinking activation, and copying or clearing phones. They all work through the setters, so
 * each change emits changed, and setText or setChecked calls can set off further rules.
 */
#include "config/EditorModel.h"

#include <QEventLoop>

namespace {

// Background given to the disabled return text edits of row 1.
constexpr Rgb buttonFaceColour = 0xFFF0F0F0;

// Runs a local event loop until the single shot quits it. The caller is blocked, but signals,
// timers and other events are still processed meanwhile.
void wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void EditorModel::checkRule(const QString& name) {
    if (name == QLatin1String("fUSE_SMS_PHONE"))
        fUSE_SMS_PHONEClick();
    else if (name == QLatin1String("fUSE_ZONE"))
        fUSE_ZONEClick();
    else if (name == QLatin1String("fKRN40Q"))
        fKRN40QClick();
    else if (name == QLatin1String("cbReturnPhones"))
        btnReturnPhonesClick();
}

// Copies the prefix into all rowCount rows' labels, hidden rows included.
void EditorModel::textRule(const QString& name) {
    if (name == QLatin1String("prefix1")) {
        for (int i = 1; i <= rowCount; ++i)
            setLabel(ControlName::row("lblAlarmPrefix", i), text(name));
    } else if (name == QLatin1String("prefix2")) {
        for (int i = 1; i <= rowCount; ++i)
            setLabel(ControlName::row("lblReturnPrefix", i), text(name));
    } else if (name == QLatin1String("fOBJECT")) {
        setLabel(QStringLiteral("fGPRS_OBJECT"), text(name));
    }
}

void EditorModel::fUSE_SMS_PHONEClick() {
    setVisible(QStringLiteral("fSMS_PHONE"), checked(QStringLiteral("fUSE_SMS_PHONE")));
}

void EditorModel::fUSE_ZONEClick() {
    const bool on = checked(QStringLiteral("fUSE_ZONE"));
    for (const char* group : {"ZONE1", "DELAY", "BELL", "OUTPUTS"})
        setVisible(QLatin1String(group), on);
    setVisible(QStringLiteral("CENTRALKA_ON"), !on);
}

// Unchecking KRN40Q also unchecks its SMS option. That option has no click rule, so nothing
// further runs.
void EditorModel::fKRN40QClick() {
    const bool on = checked(QStringLiteral("fKRN40Q"));
    for (const char* name : {"lblPodsystem", "EditPodsystem", "UpDownPodsystem", "fKRN40Q_SMS_OFF"})
        setVisible(QLatin1String(name), on);
    if (!on)
        setChecked(QStringLiteral("fKRN40Q_SMS_OFF"), false);
}

// The notice appears only the first time the option is turned on in this model's life, because
// showReturnPhones is never set back.
void EditorModel::btnReturnPhonesClick() {
    const bool on = checked(QStringLiteral("cbReturnPhones"));
    if (on && showReturnPhones) {
        emit notice(
            QStringLiteral("Informacja"),
            QStringLiteral("Wlaczenie oddzielnych telefonow na POWROT powoduje zablokowanie mozliwosci "
                           "definiowania SMSow prywatnych"));
        showReturnPhones = false;
    }
    setVisible(QStringLiteral("TabPriv"), !on);
    for (const char* name : {"labelReturnPhones", "Panel3", "Image4", "Image5"})
        setVisible(QLatin1String(name), on);
    for (int i = 1; i <= inputCount; ++i)
        setVisible(ControlName::row("fPHONE_RETURN", i), on);
}

// fixKind checks one radio, which through its group unchecks the other, and then disables both. In
// the seconds list, index 0 is "0.1" (row 1, hidden), index 33 is "25" (row 3) and index 2 is
// "0.3" (row 4). Row 2's list holds minutes, so its unit label is changed to "min.".
void EditorModel::applyModelRules() {
    const auto row = [](const char* stem, int i) { return ControlName::row(stem, i); };
    const auto fixKind = [&](int i, bool normallyClosed) {
        setChecked(row(normallyClosed ? "fINPUT_NC" : "fINPUT_NO", i), true);
        setEnabled(row("fINPUT_NC", i), false);
        setEnabled(row("fINPUT_NO", i), false);
    };
    const auto lockZoneAndBell = [&](int i) {
        setEnabled(row("fZONE_MASK1", i), false);
        setEnabled(row("fZONE_BELL_MASK1", i), false);
    };

    // 1 "TEST": no contact, no time, no reset, no return.
    fixKind(1, false);
    setIndex(row("fINPUT_DEAF_TIME", 1), 0);
    setVisible(row("fINPUT_DEAF_TIME", 1), false);
    setLabel(row("lblTimeUnit", 1), QString(""));
    setChecked(row("fINPUT_RESET", 1), false);
    setEnabled(row("fINPUT_RESET", 1), false);
    lockZoneAndBell(1);
    for (int column = 1; column <= 4; ++column) {
        setCell(ControlName::returnCell(1, column), ActionLists::inert, std::nullopt);
        setEnabled(ControlName::returnCell(1, column), false);
    }
    for (const char* stem : {"fRETURN_TEXT", "fRETURN_PRIV_TEXT"}) {
        setEnabled(row(stem, 1), false);
        setBackground(row(stem, 1), buttonFaceColour);
    }
    // 2 mains: its time list holds minutes.
    fixKind(2, false);
    setLabel(row("lblTimeUnit", 2), QStringLiteral("min."));
    lockZoneAndBell(2);
    // 3 battery: 25 seconds, fixed.
    fixKind(3, false);
    setIndex(row("fINPUT_DEAF_TIME", 3), 33);
    setEnabled(row("fINPUT_DEAF_TIME", 3), false);
    lockZoneAndBell(3);
    // 4 tamper: normally closed, 0.3 seconds, a reset input unless the user says otherwise.
    fixKind(4, true);
    setIndex(row("fINPUT_DEAF_TIME", 4), 2);
    setEnabled(row("fINPUT_DEAF_TIME", 4), false);
    setChecked(row("fINPUT_RESET", 4), true);
    // 5 blocks the zone; 6 is always blocked by it.
    lockZoneAndBell(5);
    setChecked(row("fZONE_MASK1", 6), true);
    setEnabled(row("fZONE_MASK1", 6), false);
}

// For example, a caption at the last position wraps to list[0] with no colour, so the font colour
// of the last entry stays. Otherwise the next entry gets the colour of its code. A disabled cell
// ignores the click.
void EditorModel::cycleCell(const QString& name) {
    const Control& cell = control(name);
    if (!cell.enabled)
        return;
    const int column = ControlName::cellColumn(name);
    const QStringList& list = ActionLists::listForColumn(column);
    const qsizetype position = list.indexOf(cell.text);
    if (position < 0) {
        // A private code 3 read from a module has no place in the private list; a click clears it.
        if (column != 1 && cell.text == ActionLists::baseList()[3])
            setCell(name, QString(""), std::nullopt);
        return;
    }
    if (position + 1 < list.size())
        setCell(name, list[position + 1], ActionLists::colourOfCode(static_cast<int>(position + 1)));
    else
        setCell(name, list[0], std::nullopt);
}

// column must be 2..4 and maps to phones 1..3. Column 1 would name fPRIV_PHONE[0], which the table
// lacks, so the lookup throws. A running timer is not restarted, so the highlight ends 3 seconds
// after the first hover, however many follow.
void EditorModel::highlightPrivatePhone(int column) {
    for (int k = 1; k <= 3; ++k)
        setBackground(ControlName::row("fPRIV_PHONE", k), ActionLists::white);
    setBackground(ControlName::row("fPRIV_PHONE", column - 1), ActionLists::lime);
    if (!timer2.isActive())
        timer2.start();
}

// Stopping here makes timer2 fire once per highlight.
void EditorModel::endPhoneHighlight() {
    for (int k = 1; k <= 3; ++k)
        setBackground(ControlName::row("fPRIV_PHONE", k), ActionLists::white);
    timer2.stop();
}

// 0 restores the control's normal colour.
void EditorModel::setObjectHighlight(bool on) {
    setBackground(QStringLiteral("fOBJECT"), on ? ActionLists::red : 0);
}

// Ten blinks, each two waits of blinkMilliseconds, take 2 seconds at the default 100. If fUSE_ZONE
// was off, checking it first runs its click rule, which shows the zone groups.
void EditorModel::activateControlUnit(int blinkMilliseconds) {
    const QString window = QStringLiteral("TForm1");
    const QString zone = QStringLiteral("fUSE_ZONE");
    setEnabled(window, false);
    setChecked(zone, true);
    for (int blink = 0; blink < 10; ++blink) {
        setFontColor(zone, ActionLists::red);
        wait(blinkMilliseconds);
        setFontColor(zone, ActionLists::black);
        wait(blinkMilliseconds);
    }
    setEnabled(window, true);
}

// Each copy goes through setText, so every row that differs emits changed. Only rows up to
// inputCount are touched.
void EditorModel::copyFirstPhone() {
    for (int i = 2; i <= inputCount; ++i)
        setText(ControlName::row("fPHONE", i), text(ControlName::row("fPHONE", 1)));
}

void EditorModel::clearPhones() {
    for (int i = 1; i <= inputCount; ++i)
        setText(ControlName::row("fPHONE", i), QString(""));
}

void EditorModel::copyFirstReturnPhone() {
    for (int i = 2; i <= inputCount; ++i)
        setText(ControlName::row("fPHONE_RETURN", i), text(ControlName::row("fPHONE_RETURN", 1)));
}

void EditorModel::clearReturnPhones() {
    for (int i = 1; i <= inputCount; ++i)
        setText(ControlName::row("fPHONE_RETURN", i), QString(""));
}
