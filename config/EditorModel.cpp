/*
 * Builds and changes the editor's table of controls, each kept as a Control under a name such as
 * "fPHONE[3]". The constructor adds the fixed controls, the language targets and the per-input
 * grid, runs the start-up click rules, and then takes the values it built as the base. Every
 * setter looks the control up by name (an unknown name throws std::out_of_range) and emits changed
 * only when something differs. setText and setChecked also run the change and click rules, which
 * in turn call the same setters. setBase copies the whole table, and unchangedSinceBase compares
 * each control against that copy.
 */
#include "config/EditorModel.h"

#include "config/ConfigBase.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ControlName {
namespace {

// Transparent hash: together with std::equal_to<> it lets row() look a stem up by std::string_view
// without building a std::string for each call.
struct StemHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view stem) const { return std::hash<std::string_view>{}(stem); }
};

// The conversions ask for the same names many times over: each is made once (per thread) and then shared.
using RowNames = std::array<QString, EditorModel::rowCount + 1>;
using CellNames = std::array<std::array<QString, 5>, EditorModel::rowCount + 1>;

// Only rows 1..rowCount get a cache slot. Index 0 of the arrays, which are rowCount + 1 long,
// stays unused.
bool cached(int row) {
    return row >= 1 && row <= EditorModel::rowCount;
}

// The stem's bytes are read as Latin-1, so "fPHONE" and 3 give "fPHONE[3]".
QString make(std::string_view stem, int row) {
    return QLatin1String(stem.data(), static_cast<qsizetype>(stem.size())) + QLatin1Char('[') +
           QString::number(row) + QLatin1Char(']');
}

// Names with a row in 1..rowCount and a column in 1..4 are built once into their slot and then
// returned from it; any other pair is built anew on each call. For example, row 3 and column 2
// give "alarmCell[3][2]".
QString twoIndexName(CellNames& names, std::string_view stem, int row, int column) {
    const auto made = [&] {
        return make(stem, row) + QLatin1Char('[') + QString::number(column) + QLatin1Char(']');
    };
    if (!cached(row) || column < 1 || column > 4)
        return made();
    QString& name = names[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (name.isNull())
        name = made();
    return name;
}

} // namespace

// One array of names is kept per stem per thread, so the maps of two threads never meet. A row
// outside 1..rowCount, such as 0 or 17, is built on each call and never stored.
QString row(const char* stem, int row) {
    if (!cached(row))
        return make(stem, row);
    thread_local std::unordered_map<std::string, RowNames, StemHash, std::equal_to<>> names;
    auto it = names.find(std::string_view(stem));
    if (it == names.end())
        it = names.emplace(stem, RowNames{}).first;
    QString& name = it->second[static_cast<std::size_t>(row)];
    if (name.isNull())
        name = make(stem, row);
    return name;
}
QString alarmCell(int row, int column) {
    thread_local CellNames names;
    return twoIndexName(names, "alarmCell", row, column);
}
QString returnCell(int row, int column) {
    thread_local CellNames names;
    return twoIndexName(names, "returnCell", row, column);
}
QString outputType(int output, int mode) {
    thread_local CellNames names;
    return twoIndexName(names, "fOUTPUT_TYPE", output, mode);
}
// Splits at '[' and takes everything from the third section: "alarmCell[3][2]" gives "2]", chopped
// to "2", which converts to 2. A name without a second index yields 0.
int cellColumn(const QString& cellName) {
    return cellName.section(QLatin1Char('['), 2).chopped(1).toInt();
}

} // namespace ControlName

namespace {

// Both ends are included: numbers(0, 60, 5) gives the 13 entries "0", "5", … "60", each followed
// by suffix.
QStringList numbers(int from, int to, int step = 1, const QString& suffix = QString()) {
    QStringList list;
    for (int n = from; n <= to; n += step)
        list << QString::number(n) + suffix;
    return list;
}

// Holds 34 entries: indexes 0..8 are "0.1".."0.9" and indexes 9..33 are "1".."25", so index 2 is
// "0.3" and index 33 is "25".
QStringList secondsList() {
    QStringList list;
    for (int tenth = 1; tenth <= 9; ++tenth)
        list << QStringLiteral("0.") + QString::number(tenth);
    return list + numbers(1, 25);
}

// Names of the inputs in the editor, model 1 (rows 11..16 belong to the 16-input model and stay empty).
const char* const inputNames[EditorModel::rowCount] = {"TEST",
                                                       "Sieć 220V*",
                                                       "Akumulator",
                                                       "Sabotaż",
                                                       "Wejście 1(K)",
                                                       "Wejście 2(Z)",
                                                       "Wejście 3",
                                                       "Wejście 4",
                                                       "Wejście 5",
                                                       "Wejście 6",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       ""};
// One column head per grid row, used for both the zone head label and the bell head label of that
// row.
const char* const columnHeads[EditorModel::rowCount] = {"T", "Z", "A", "S", "1", "2",  "3",  "4",
                                                        "5", "6", "7", "8", "9", "10", "11", "12"};

} // namespace

// The construction order matters. The rules that buildGrid runs set controls by name, and a name
// the table lacks throws, so those controls must already have been added. Every fKRN40Q toggle
// here goes through setChecked, so fKRN40QClick runs on each change and leaves the KRN40Q controls
// hidden. fKRN40Q_SMS_OFF has no click rule, so toggling it only emits changed. The base is taken
// last, after all these rules have settled the values.
EditorModel::EditorModel(QObject* parent) : QObject(parent) {
    timer2.setInterval(highlightMilliseconds);
    connect(&timer2, &QTimer::timeout, this, &EditorModel::endPhoneHighlight);

    buildFixedControls();
    buildLanguageTargets();
    buildGrid();
    // The main window's start-up runs KRN40Q mode on and off, so that the controls depending on it start
    // hidden, and does the same for its SMS option.
    setChecked(QStringLiteral("fKRN40Q"), true);
    setChecked(QStringLiteral("fKRN40Q"), false);
    setChecked(QStringLiteral("fKRN40Q_SMS_OFF"), true);
    setChecked(QStringLiteral("fKRN40Q_SMS_OFF"), false);
    setBase(encodeAll(*this, ConfigImage{}));
}

// The kept number wins over the selection. A ten-entry list given 12 shows index -1 but returns 12
// here, while an up-down with no kept number returns its position.
int EditorModel::number(const QString& name) const {
    const Control& c = control(name);
    return c.kept.value_or(c.kind == ControlKind::UpDown ? c.position : c.index);
}

// The table is copied whole, so any later setter call is measured against the values held at this
// moment.
void EditorModel::setBase(const ConfigImage& image) {
    base = image;
    snapshot = controls;
}

namespace {

// Whether two states of a control hold the same value, as far as the image is concerned.
bool sameValue(const Control& a, const Control& b) {
    switch (a.kind) {
    case ControlKind::Edit:
    case ControlKind::Cell:
        return a.text == b.text;
    case ControlKind::List:
        return a.index == b.index && a.kept == b.kept;
    case ControlKind::Check:
    case ControlKind::Radio:
        return a.checked == b.checked;
    case ControlKind::UpDown:
        return a.position == b.position && a.kept == b.kept;
    default:
        return true;
    }
}

} // namespace

// A name missing from the snapshot, either forgotten or added after the base was taken, counts as
// changed. An unknown name throws from control().
bool EditorModel::unchangedSinceBase(const QString& name) const {
    const auto was = snapshot.constFind(name);
    return was != snapshot.constEnd() && sameValue(*was, control(name));
}

const Control& EditorModel::control(const QString& name) const {
    const auto it = controls.constFind(name);
    if (it == controls.constEnd())
        throw std::out_of_range("unknown editor control " + name.toStdString());
    return *it;
}

Control& EditorModel::mutableControl(const QString& name) {
    const auto it = controls.find(name);
    if (it == controls.end())
        throw std::out_of_range("unknown editor control " + name.toStdString());
    return *it;
}

// operator[] inserts a default Control when the name is new. For a name already present it keeps
// every earlier member and only resets the kind.
Control& EditorModel::add(const QString& name, ControlKind kind) {
    Control& c = controls[name];
    c.kind = kind;
    return c;
}

// Default lists point at their entries by index: fEVENT_CNT index 4 is "5", fEVENT_CNT_RESET index
// 20 is "20" (after "CLIP" at 0), fTEST_PERIOD index 23 is "24", the delay lists' index 6 is "30",
// and fBELL_TIME index 1 is "1 min.".
void EditorModel::buildFixedControls() {
    const auto edit = [this](const char* name, const QString& text, int maxLength) {
        Control& c = add(QLatin1String(name), ControlKind::Edit);
        c.text = text;
        c.maxLength = maxLength;
    };
    edit("fPIN", QStringLiteral("6179"), 0);
    edit("fPASSWORD", QStringLiteral("7437"), 4);
    edit("fOBJECT", QStringLiteral("0000"), 4);
    edit("fSMS_PHONE", QString(""), 12);
    edit("prefix1", QString(""), 10);
    edit("prefix2", QString(""), 10);
    edit("fSERVER", QStringLiteral("192.168.1.1"), 15);
    edit("fPORT", QStringLiteral("1111"), 5);
    edit("fAPN", QStringLiteral("internet"), 18);
    edit("fAPN_USER", QString(""), 12);
    edit("fAPN_PASS", QString(""), 12);
    // The row name goes through a temporary Latin-1 byte array. Its constData stays valid only
    // until the end of this statement, which covers the edit lambda's use of it.
    for (int k = 1; k <= 3; ++k)
        edit(ControlName::row("fPRIV_PHONE", k).toLatin1().constData(), QString(""), 12);

    const auto list = [this](const char* name, const QStringList& items, int index) {
        Control& c = add(QLatin1String(name), ControlKind::List);
        c.items = items;
        c.index = index;
    };
    list("fEVENT_CNT", numbers(1, 9), 4);
    list("fEVENT_CNT_RESET", QStringList{QStringLiteral("CLIP")} + numbers(1, 60), 20);
    list("fECONO_MODE", {QStringLiteral("NIE"), QStringLiteral("TAK")}, 0);
    list("fRETRY_CNT", numbers(1, 10), 4);
    list("fTEST_PERIOD", numbers(1, 24), 23);
    list("fCLIP_TIME", {QStringLiteral("Krótki"), QStringLiteral("Średni"), QStringLiteral("Długi")}, 2);
    list("fGPRS_TEST_PERIOD", numbers(1, 15), 4);
    // Written straight into the table, so no changed signal is emitted for it.
    controls[QStringLiteral("fGPRS_TEST_PERIOD")].visible = false;
    list("fZONE1_DELAY", numbers(0, 60, 5), 6);
    list("fARM_DELAY", numbers(0, 60, 5), 6);
    list("fBELL_TIME",
         QStringList{QStringLiteral("Do rozbrojenia")} + numbers(1, 20, 1, QStringLiteral(" min.")), 1);

    for (const char* name :
         {"fUSE_ZONE", "fKRN40Q", "fKRN40Q_SMS_OFF", "fTEST_ON_CLIP", "fENABLE_CONTROL_SMS", "fUSE_SMS_PHONE",
          "cbReturnPhones", "fUSE_GPRS", "fARM_SIGNAL"})
        add(QLatin1String(name), ControlKind::Check);

    // The range is minimum 0 (the member's default) to maximum 9. EditPodsystem starts with the
    // same "1" that setPosition would write into it.
    Control& updown = add(QStringLiteral("UpDownPodsystem"), ControlKind::UpDown);
    updown.position = 1;
    updown.maximum = 9;
    Control& subsystem = add(QStringLiteral("EditPodsystem"), ControlKind::Label);
    subsystem.text = QStringLiteral("1");

    add(QStringLiteral("fGPRS_OBJECT"), ControlKind::Label).text = QStringLiteral("0000");
    add(QStringLiteral("Opis"), ControlKind::Memo);

    // Controls whose visibility or enabled state the rules decide.
    for (const char* name : {"lblPodsystem", "labelReturnPhones", "Panel3", "Image4", "Image5", "TForm1"})
        add(QLatin1String(name), ControlKind::Panel);
    // These start hidden. btnReturnPhonesClick shows them when cbReturnPhones is checked.
    for (const char* name : {"labelReturnPhones", "Panel3", "Image4", "Image5"})
        controls[QLatin1String(name)].visible = false;
}

// Builds all rowCount rows. Rows beyond inputCount are created hidden through rowControl, so the
// names exist even though those rows are not in use.
void EditorModel::buildGrid() {
    for (int i = 1; i <= rowCount; ++i) {
        // Only the rows of the model in use are shown.
        const auto rowControl = [&](const QString& name, ControlKind kind) -> Control& {
            Control& c = add(name, kind);
            c.visible = i <= inputCount;
            return c;
        };
        const auto edit = [&](const char* stem, int maxLength) {
            Control& c = rowControl(ControlName::row(stem, i), ControlKind::Edit);
            c.text = QString("");
            c.maxLength = maxLength;
        };
        edit("fALARM_TEXT", 2);
        edit("fRETURN_TEXT", 2);
        edit("fALARM_PRIV_TEXT", 12);
        edit("fRETURN_PRIV_TEXT", 12);
        edit("fPHONE", 12);
        edit("fPHONE_RETURN", 12);
        // The return phones wait for their option.
        controls[ControlName::row("fPHONE_RETURN", i)].visible = false;
        for (int column = 1; column <= 4; ++column)
            for (const QString& name :
                 {ControlName::alarmCell(i, column), ControlName::returnCell(i, column)})
                rowControl(name, ControlKind::Cell).text = QString("");
        const auto label = [&](const char* stem, const QString& caption) {
            rowControl(ControlName::row(stem, i), ControlKind::Label).text = caption;
        };
        label("lblInput", QString::fromUtf8(inputNames[i - 1]));
        label("lblTimeUnit", QStringLiteral("sek."));
        label("lblZoneHead", QLatin1String(columnHeads[i - 1]));
        label("lblBellHead", QLatin1String(columnHeads[i - 1]));
        label("lblAlarmPrefix", QString(""));
        label("lblReturnPrefix", QString(""));
        rowControl(ControlName::row("pnlNcNo", i), ControlKind::Panel);
        for (const char* stem : {"fINPUT_NC", "fINPUT_NO"})
            rowControl(ControlName::row(stem, i), ControlKind::Radio).group = ControlName::row("pnlNcNo", i);
        // Set directly. Its partner starts unchecked, so no group clearing is needed.
        controls[ControlName::row("fINPUT_NO", i)].checked = true;
        Control& time = rowControl(ControlName::row("fINPUT_DEAF_TIME", i), ControlKind::List);
        // Every row shares one list of entries.
        static const QStringList minutes = numbers(1, 90);
        static const QStringList seconds = secondsList();
        time.items = i == 2 ? minutes : seconds;
        time.index = 2;
        for (const char* stem : {"fINPUT_RESET", "fZONE_MASK1", "fZONE_BELL_MASK1"})
            rowControl(ControlName::row(stem, i), ControlKind::Check);
    }
    // Each output's mode radios form the group pnlOutput[o], and mode 1 starts checked.
    for (int o = 1; o <= outputCount; ++o) {
        for (int m = 1; m <= outputModes; ++m) {
            Control& radio = add(ControlName::outputType(o, m), ControlKind::Radio);
            radio.group = QStringLiteral("pnlOutput[%1]").arg(o);
            radio.checked = m == 1;
        }
    }

    // fUSE_SMS_PHONE starts unchecked, so on then off runs its click rule twice and leaves
    // fSMS_PHONE hidden. The first fUSE_ZONE call changes nothing and runs no rule. The next two
    // calls run fUSE_ZONEClick, ending with the zone groups hidden and CENTRALKA_ON shown.
    setChecked(QStringLiteral("fUSE_SMS_PHONE"), true);
    setChecked(QStringLiteral("fUSE_SMS_PHONE"), false);
    setChecked(QStringLiteral("fUSE_ZONE"), false);
    setChecked(QStringLiteral("fUSE_ZONE"), true);
    setChecked(QStringLiteral("fUSE_ZONE"), false);
    applyModelRules();
}

// Qt compares a null string as equal to "". The isNull test therefore lets "" replace a null text,
// store it as non-null and emit. A null argument is stored as "". The change rule runs after the
// signal.
void EditorModel::setText(const QString& name, const QString& text) {
    Control& c = mutableControl(name);
    if (c.text == text && !c.text.isNull())
        return;
    c.text = text.isNull() ? QString("") : text;
    touch(name);
    textRule(name);
}

// Given 5 for a three-entry list, the selection becomes -1 and 5 is kept. Given -1, the selection
// is -1 and nothing is kept. Any in-range index clears the kept number.
void EditorModel::setIndex(const QString& name, int index) {
    Control& c = mutableControl(name);
    const int valid = index >= 0 && index < c.items.size() ? index : -1;
    const std::optional<int> kept = index >= 0 && valid < 0 ? std::optional(index) : std::nullopt;
    if (c.index == valid && c.kept == kept)
        return;
    c.index = valid;
    c.kept = kept;
    touch(name);
}

// Only checking clears the group: the others that were checked are unchecked directly and
// announced, but their own click rules do not run. The named control's rule runs last, once the
// whole group is settled.
void EditorModel::setChecked(const QString& name, bool checked) {
    Control& c = mutableControl(name);
    if (c.checked == checked)
        return;
    c.checked = checked;
    const QString group = c.group;
    touch(name);
    if (checked && !group.isEmpty()) {
        for (auto it = controls.begin(); it != controls.end(); ++it) {
            if (it->group == group && it.key() != name && it->checked) {
                it->checked = false;
                touch(it.key());
            }
        }
    }
    checkRule(name);
}

// With the range 0..9, a position of 12 is clamped to 9 and 12 is kept. EditPodsystem then shows
// "9", through setLabel, which emits only if its caption differs.
void EditorModel::setPosition(const QString& name, int position) {
    Control& c = mutableControl(name);
    const int clamped = std::clamp(position, c.minimum, c.maximum);
    const std::optional<int> kept = clamped != position ? std::optional(position) : std::nullopt;
    if (c.position == clamped && c.kept == kept)
        return;
    c.position = clamped;
    c.kept = kept;
    touch(name);
    setLabel(QStringLiteral("EditPodsystem"), QString::number(clamped));
}

void EditorModel::setLines(const QString& name, const QStringList& lines) {
    assign(name, &Control::items, lines);
}

// Emits even when the caption is unchanged. Without a colour, the cell keeps whatever font colour
// it already has.
void EditorModel::setCell(const QString& name, const QString& caption, std::optional<Rgb> colour) {
    Control& c = mutableControl(name);
    c.text = caption;
    if (colour)
        c.fontColor = *colour;
    touch(name);
}

// The member's type needs operator== and copy assignment. A value equal to the current one leaves
// the control untouched and emits nothing.
template <typename T> void EditorModel::assign(const QString& name, T Control::*member, const T& value) {
    Control& c = mutableControl(name);
    if (c.*member == value)
        return;
    c.*member = value;
    touch(name);
}

void EditorModel::setVisible(const QString& name, bool visible) {
    assign(name, &Control::visible, visible);
}

void EditorModel::setEnabled(const QString& name, bool enabled) {
    assign(name, &Control::enabled, enabled);
}

void EditorModel::setBackground(const QString& name, Rgb colour) {
    assign(name, &Control::background, colour);
}

void EditorModel::setFontColor(const QString& name, Rgb colour) {
    assign(name, &Control::fontColor, colour);
}

// Uses the same null handling as setText, but a null caption is stored as null and no rule runs.
void EditorModel::setLabel(const QString& name, const QString& caption) {
    Control& c = mutableControl(name);
    if (c.text == caption && !c.text.isNull())
        return;
    c.text = caption;
    touch(name);
}

// Always emits, and leaves index and kept as they were, so the selection keeps its number even if
// the new list is shorter.
void EditorModel::setItems(const QString& name, const QStringList& items) {
    Control& c = mutableControl(name);
    c.items = items;
    touch(name);
}
