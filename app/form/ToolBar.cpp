/*
 * Builds the main window's toolbar from the table of entries below. Each entry becomes an
 * auto-raised tool button with its caption under a style picture, added in table order and
 * followed by a separator where the entry asks for one. An entry with keys also gets a shortcut
 * and a hint that names the button together with its keys.
 */
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "app/widgets/GradientToolBar.h"
#include "app/widgets/StylePicture.h"

#include <QKeySequence>
#include <QStyle>
#include <QToolButton>

namespace {

// One toolbar entry: name is the object name, caption and hint are UTF-8 text, and picture is
// fetched through StylePicture.
struct ToolButton {
    const char* name;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap picture;
    bool separatorAfter;
    const char* keys; // the button's shortcut, "" for none
};

// clang-format off
const ToolButton toolButtons[] = {
    {"ToolButton1", "   Otwórz    ", "Otwórz", QStyle::SP_DialogOpenButton, false, "Ctrl+O"},
    {"ToolButton2", "Zapisz", "Zapisz", QStyle::SP_DialogSaveButton, true, "Ctrl+S"},
    {"ToolButton4", "Ustawienia", "", QStyle::SP_FileDialogDetailedView, true, ""},
    {"ToolButton8", "Odczytaj", "", QStyle::SP_ArrowDown, false, ""},
    {"ToolButton9", "Programuj", "", QStyle::SP_ArrowUp, true, ""},
    {"ToolButton11", "Usuń hasło", "", QStyle::SP_TrashIcon, true, ""},
    {"ToolButton14", "LOG", "Otwiera/zamyka okno LOG", QStyle::SP_FileDialogContentsView, true, ""},
    {"ToolButton12", "CFG->SMS", "", QStyle::SP_FileDialogInfoView, true, ""},
    {"ToolButton6", "      Reset      ", "Reset urządzenia", QStyle::SP_BrowserReload, true, ""},
};
// clang-format on

} // namespace

namespace Form {

GradientToolBar* buildToolBar(QWidget* window) {
    auto* bar = new GradientToolBar(window);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // The bar spans the client width at the top of the window, toolBarHeight tall.
    bar->setGeometry(0, 0, clientWidth, toolBarHeight);
    for (const ToolButton& tool : toolButtons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(tool.name));
        // fromUtf8 keeps the Polish letters in the captions, as in "Otwórz" or "Usuń hasło".
        button->setText(QString::fromUtf8(tool.caption));
        button->setToolTip(QString::fromUtf8(tool.hint));
        button->setIcon(StylePicture::icon(bar, tool.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        // An empty string parses to an empty key sequence, so only the Ctrl+O and Ctrl+S entries
        // get a shortcut. For ToolButton2 the hint format becomes "%1 (Ctrl+S)", with %1 filled
        // from the button's caption.
        if (const QKeySequence keys(QLatin1String(tool.keys)); !keys.isEmpty()) {
            button->setShortcut(keys);
            // The hint names the button as its caption does, in the language in force, with its keys.
            DerivedTexts::hintAfter(button,
                                    QStringLiteral("%1 (") + keys.toString(QKeySequence::NativeText) + ')',
                                    {button->objectName()});
        }
        bar->addWidget(button);
        if (tool.separatorAfter)
            bar->addSeparator();
    }
    return bar;
}

} // namespace Form
