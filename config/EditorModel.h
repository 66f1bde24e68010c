#pragma once

#include "common/StringTable.h"
#include "config/ActionLists.h"
#include "config/ConfigImage.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>

#include <optional>

enum class ControlKind { Edit, List, Check, Radio, Cell, Label, UpDown, Memo, Panel };

// Everything one control of the editor holds. Which members matter depends on the kind.
struct Control {
    ControlKind kind = ControlKind::Panel;
    QString text;      // edit text, label or check box caption, cell caption; null: the designed caption
    QStringList items; // list entries; memo lines
    int index = -1;    // list selection, -1 for none
    // A list or up-down given a number that none of its entries shows (read from a module or a file): it
    // shows no selection (or its nearest position) and keeps the number, so that it goes back out as it came.
    std::optional<int> kept;
    bool checked = false;
    int position = 0; // up-down position
    int minimum = 0;
    int maximum = 0;
    int maxLength = 0; // what the user may type into an edit; 0 for no limit
    bool visible = true;
    bool enabled = true;
    Rgb fontColor = ActionLists::black;
    Rgb background = 0; // 0: the control's normal colour
    QString group;      // radio buttons: checking one clears the others of its group
};

// Names of the per-row controls: "fPHONE[3]", "alarmCell[3][2]", "fOUTPUT_TYPE[1][4]".
namespace ControlName {
QString row(const char* stem, int row);
QString alarmCell(int row, int column);
QString returnCell(int row, int column);
QString outputType(int output, int mode);
// The column (1 base, 2..4 private) of a cell named "alarmCell[i][c]" or "returnCell[i][c]".
int cellColumn(const QString& cellName);
} // namespace ControlName

// The configuration editor without widgets: every value its controls hold, starting as a freshly started
// editor shows them, and every rule that changes other values when one changes. Changes made by the user,
// by tab2form and by the file reader all pass through the same setters, so the rules fire for each.
class EditorModel : public QObject {
    Q_OBJECT
public:
    static constexpr int rowCount = 16;   // rows built, for the largest model
    static constexpr int inputCount = 10; // rows in use
    static constexpr int outputCount = 2;
    static constexpr int outputModes = 4;
    static constexpr int highlightMilliseconds = 3000;

    explicit EditorModel(QObject* parent = nullptr);

    bool has(const QString& name) const { return controls.contains(name); }
    const Control& control(const QString& name) const;
    QStringList controlNames() const { return controls.keys(); }

    QString text(const QString& name) const { return control(name).text; }
    int index(const QString& name) const { return control(name).index; }
    bool checked(const QString& name) const { return control(name).checked; }
    int position(const QString& name) const { return control(name).position; }
    QStringList lines(const QString& name) const { return control(name).items; }
    // A list's or up-down's number as the image and files hold it: the kept number, else its selection.
    int number(const QString& name) const;

    // The configuration the editor's values came from: the image last read from a module (as received), or
    // the image of the values a file or a fresh editor gave. form2tab starts from it and writes only the
    // fields whose values differ from those the editor held when it was taken, so whatever the user did not
    // change goes back exactly as it came.
    const ConfigImage& baseImage() const { return base; }
    // The base becomes image; the editor's values now are what "unchanged" means from here on.
    void setBase(const ConfigImage& image);
    // True while the control holds the value it held when the base was taken.
    bool unchangedSinceBase(const QString& name) const;
    // From now on the control counts as changed, whatever it holds (a value its field could not encode).
    void forgetBaseValue(const QString& name) { snapshot.remove(name); }

    // An edit's text; runs its change rule when the text changes.
    void setText(const QString& name, const QString& text);
    // A list's selection; an index outside the list selects nothing. No rule runs.
    void setIndex(const QString& name, int index);
    // A check box or radio button; runs its click rule when the state changes.
    void setChecked(const QString& name, bool checked);
    // The up-down position, kept within its range; the edit beside it follows.
    void setPosition(const QString& name, int position);
    // The description memo's lines.
    void setLines(const QString& name, const QStringList& lines);
    // An action cell's caption, and its font colour when one is given.
    void setCell(const QString& name, const QString& caption, std::optional<Rgb> colour);

    // A click on an action cell: the next entry of its list; a caption in neither list stays.
    void cycleCell(const QString& name);
    // The fixed properties of the system inputs (rows 1 to 6).
    void applyModelRules();
    // Pointer over a private cell of column 2..4: that column's private phone turns lime for a while.
    void highlightPrivatePhone(int column);
    void endPhoneHighlight();
    bool phoneHighlightRunning() const { return timer2.isActive(); }
    // Pointer over or off the object number on the GPRS page: the object number edit turns red or back.
    void setObjectHighlight(bool on);
    // The "Aktywuj centralkę." button: turns the control unit on and blinks its check box for two seconds,
    // with the window disabled meanwhile.
    void activateControlUnit(int blinkMilliseconds = 100);
    // Copy the first base phone into the others, clear the base phones; the same for return phones.
    void copyFirstPhone();
    void clearPhones();
    void copyFirstReturnPhone();
    void clearReturnPhones();
    // Writes the table's texts of a language into the captions and lists; every list keeps its selection.
    void btnLanguageClick(Language language);

signals:
    void changed(const QString& name);
    // An information box for the user (caption, text).
    void notice(const QString& caption, const QString& text);

private:
    Control& add(const QString& name, ControlKind kind);
    Control& mutableControl(const QString& name);
    void touch(const QString& name) { emit changed(name); }
    // Sets one member of a control and announces the change, when it is one.
    template <typename T> void assign(const QString& name, T Control::*member, const T& value);
    void setVisible(const QString& name, bool visible);
    void setEnabled(const QString& name, bool enabled);
    void setBackground(const QString& name, Rgb colour);
    void setFontColor(const QString& name, Rgb colour);
    void setLabel(const QString& name, const QString& caption);
    void setItems(const QString& name, const QStringList& items);

    void buildFixedControls();
    void buildGrid();
    void buildLanguageTargets();

    // Click and change rules, named after the controls whose change runs them.
    void checkRule(const QString& name);
    void textRule(const QString& name);
    void fUSE_SMS_PHONEClick();
    void fUSE_ZONEClick();
    void fKRN40QClick();
    void btnReturnPhonesClick();

    QHash<QString, Control> controls;
    ConfigImage base;
    QHash<QString, Control> snapshot;
    bool showReturnPhones = true;
    QTimer timer2;
};
