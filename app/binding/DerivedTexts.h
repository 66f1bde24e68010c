#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

// Texts that repeat captions shown elsewhere in a window: the accessible name a screen reader reads for a
// control (the caption of its label, or of its column and row), a tooltip that names a button with its key.
// The window's builders mark them; a DerivedTexts object composes them, and composes them again whenever one
// of the captions they repeat changes, so that they follow a language switch.
class DerivedTexts {
public:
    // In format, "%1", "%2", ... stand for the captions of the widgets named in captions (labels, group
    // boxes, buttons), trimmed and without a closing colon. A format without captions is the text itself.
    static void nameAfter(QWidget* widget, const QString& format, const QStringList& captions = {});
    static void hintAfter(QWidget* widget, const QString& format, const QStringList& captions);
    // The text of a label that only a screen reader reads.
    static void captionAfter(QLabel* label, const QString& format, const QStringList& captions);

    // Composes the marked texts of root and the widgets below it. A check box or radio button that has a
    // caption and no mark is named after its caption.
    void collect(QWidget* root);
    // Composes again the texts that repeat the caption of the widget of that name.
    void captionChanged(const QString& name);

private:
    enum class Kind { AccessibleName, ToolTip, Caption };
    struct Derived {
        QPointer<QWidget> target;
        Kind kind;
        QString format;
        QList<QPointer<QWidget>> captions;
    };
    void add(QWidget* root, const QHash<QString, QWidget*>& named, QWidget* target, Kind kind,
             const QString& format, const QStringList& captions);
    static void compose(const Derived& derived);

    std::vector<Derived> texts;
    QMultiHash<QString, std::size_t> dependents; // caption widget's name -> entries of texts
};
