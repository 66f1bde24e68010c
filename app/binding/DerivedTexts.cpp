/*
 * The static methods store derived texts as dynamic properties while the window is built. collect
 * then turns each mark into a Derived entry holding its target and caption widgets, and composes
 * it at once. dependents indexes the entries by caption name, so captionChanged recomposes only
 * the texts that repeat that caption. Captions are held as QPointers, so a deleted one contributes
 * an empty string.
 */
#include "app/binding/DerivedTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <stdexcept>

namespace {

// Each mark is one property of the marked widget: the format, then the names of the captions it repeats.
const char* const nameMark = "zkprogNameAfter";
const char* const hintMark = "zkprogHintAfter";
const char* const captionMark = "zkprogCaptionAfter";

void setMark(QWidget* widget, const char* mark, const QString& format, const QStringList& captions) {
    // The stored list is [format, caption names...]; collect splits it back with value(0) and
    // mid(1).
    widget->setProperty(mark, QStringList{format} + captions);
}

// A caption as a part of another text: "Hasło do modułu:" becomes "Hasło do modułu".
QString captionOf(const QWidget* widget) {
    QString caption;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        caption = label->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        caption = group->title();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        caption = button->text();
    // Trimming again after the chop also drops a space before the colon: " Port : " gives "Port".
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

void DerivedTexts::nameAfter(QWidget* widget, const QString& format, const QStringList& captions) {
    setMark(widget, nameMark, format, captions);
}

void DerivedTexts::hintAfter(QWidget* widget, const QString& format, const QStringList& captions) {
    setMark(widget, hintMark, format, captions);
}

void DerivedTexts::captionAfter(QLabel* label, const QString& format, const QStringList& captions) {
    setMark(label, captionMark, format, captions);
}

void DerivedTexts::collect(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // root itself takes part, both as a marked widget and as a caption by name.
    widgets.prepend(root);
    // The captions by name, found in one pass; a name that several widgets share is left to findChild, which
    // decides between them as it always has.
    QHash<QString, QWidget*> named;
    for (QWidget* widget : widgets)
        if (const QString name = widget->objectName(); !name.isEmpty()) {
            // A second widget with the same name turns the entry to nullptr, so add can tell a
            // shared name from an unknown one.
            if (const auto it = named.find(name); it != named.end())
                *it = nullptr;
            else
                named.insert(name, widget);
        }
    for (QWidget* widget : widgets) {
        // The marks are the widget's own dynamic properties; looking each up by name would search the
        // class's declared properties first, for every widget of the window.
        const QList<QByteArray> marks = widget->dynamicPropertyNames();
        const auto marked = [&](const char* mark, Kind kind) {
            if (!marks.contains(mark))
                return false;
            const QStringList texts = widget->property(mark).toStringList();
            add(root, named, widget, kind, texts.value(0), texts.mid(1));
            return true;
        };
        // A check box or radio button without a name mark gets the format "%1" with its own name,
        // so its own caption becomes its accessible name.
        if (!marked(nameMark, Kind::AccessibleName) &&
            (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) &&
            !widget->objectName().isEmpty() && !captionOf(widget).isEmpty())
            add(root, named, widget, Kind::AccessibleName, QStringLiteral("%1"), {widget->objectName()});
        marked(hintMark, Kind::ToolTip);
        marked(captionMark, Kind::Caption);
    }
}

void DerivedTexts::add(QWidget* root, const QHash<QString, QWidget*>& named, QWidget* target, Kind kind,
                       const QString& format, const QStringList& captions) {
    Derived derived{target, kind, format, {}};
    for (const QString& name : captions) {
        QWidget* caption = named.value(name);
        // A null value under a present key means a shared name: root wins if it has it, else
        // findChild chooses. A name absent from the window throws, naming both widgets.
        if (!caption && named.contains(name))
            caption = root->objectName() == name ? root : root->findChild<QWidget*>(name);
        if (!caption)
            throw std::logic_error("no caption " + name.toStdString() + " for " +
                                   target->objectName().toStdString());
        derived.captions.append(caption);
        // texts.size() is the index this entry takes at the push_back below.
        dependents.insert(name, texts.size());
    }
    compose(derived);
    texts.push_back(std::move(derived));
}

void DerivedTexts::captionChanged(const QString& name) {
    // Stops at the first entry with another key, which ends the entries stored under name.
    for (auto it = dependents.constFind(name); it != dependents.constEnd() && it.key() == name; ++it)
        compose(texts[*it]);
}

void DerivedTexts::compose(const Derived& derived) {
    if (!derived.target)
        return;
    QString text = derived.format;
    // Replacing from the highest number down keeps "%1" from eating the start of "%12": with
    // twelve captions, "%12" is replaced whole before "%1" is.
    for (qsizetype k = derived.captions.size(); k >= 1; --k)
        text.replace(QLatin1Char('%') + QString::number(k),
                     derived.captions[k - 1] ? captionOf(derived.captions[k - 1]) : QString());
    switch (derived.kind) {
    case Kind::AccessibleName:
        derived.target->setAccessibleName(text);
        break;
    case Kind::ToolTip:
        derived.target->setToolTip(text);
        break;
    case Kind::Caption:
        // Only captionAfter sets this mark, and it takes a QLabel; adjustSize lets the label take
        // the new text's size.
        static_cast<QLabel*>(derived.target.data())->setText(text);
        derived.target->adjustSize();
        break;
    }
}
