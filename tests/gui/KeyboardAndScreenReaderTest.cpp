// What a screen reader is told about the lists, what the keyboard alone can do with the action cells, the
// port's label with a long name.

#include "WindowHarness.h"

#include "app/widgets/ElidedLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The widgets that Tab visits, from the page's tab bar round the window back to it.
QList<QWidget*> tabCycle(WindowHarness& h) {
    // Starts from the page's tab bar so the cycle covers the whole window, back around to that
    // bar.
    QWidget* start = h.find<QTabWidget>(QStringLiteral("PageControl"))->tabBar();
    start->setFocus();
    QList<QWidget*> visited;
    // The 2000-press cap ends the loop even if focus never returns to a widget already seen.
    for (int presses = 0; presses < 2000; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // A widget seen twice also ends the walk, which covers a cycle that never passes through
        // the tab bar.
        if (focus == start || visited.contains(focus))
            break;
        visited << focus;
    }
    return visited;
}

} // namespace

TEST(ScreenReader, EveryListIsLabelledByItsOwnLabelThatNamesTheSettingInBothLanguages) {
    WindowHarness h;
    const QList<QComboBox*> lists = h.window->findChildren<QComboBox*>();
    // At least 27 lists must be found, so the loop cannot pass by checking too few.
    ASSERT_GE(lists.size(), 27);
    for (const Language language : {Language::Polish, Language::English}) {
        h.window->setLanguage(language);
        // A new set for each language: a label may be reused across languages but never shared
        // between two lists.
        QSet<QObject*> labels;
        for (QComboBox* list : lists) {
            SCOPED_TRACE(list->objectName().toStdString());
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(reader, nullptr);
            const auto relations = reader->relations(QAccessible::Label);
            // Exactly one label relation per list. None, or several, would leave the reader unsure
            // which text names the list.
            ASSERT_EQ(relations.size(), 1);
            QAccessibleInterface* label = relations.first().first;
            ASSERT_NE(qobject_cast<QLabel*>(label->object()), nullptr);
            EXPECT_FALSE(labels.contains(label->object())) << "shared label";
            labels.insert(label->object());

            QString text = label->text(QAccessible::Name).trimmed();
            // A trailing colon is dropped so the caption can be compared as a plain name.
            if (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            EXPECT_FALSE(text.isEmpty());
            // The label must not read as one of the list's own choices. If it did, it would name a
            // value and not the setting.
            for (int i = 0; i < list->count(); ++i)
                EXPECT_NE(text, list->itemText(i).trimmed());
            // The label says what the accessible name says, which the other tests hold to the captions.
            EXPECT_TRUE(list->accessibleName().startsWith(text))
                << text.toStdString() << " / " << list->accessibleName().toStdString();
        }
    }
}

TEST(Keyboard, TabReachesEveryActionCellInReadingOrderAndShowsWhereItIs) {
    WindowHarness h;
    activate(h);
    for (const char* page : {"TabBase", "TabPriv"}) {
        SCOPED_TRACE(page);
        h.showPage(QLatin1String(page));
        QWidget* pageWidget = h.find(QLatin1String(page));
        // The walk covers the whole window; the loop below keeps only the widgets inside this
        // page.
        const QList<QWidget*> visited = tabCycle(h);

        QList<QWidget*> onPage;
        for (QWidget* widget : visited)
            if (pageWidget->isAncestorOf(widget))
                onPage << widget;
        // Every visible, enabled tool button that isCell accepts must have been reached by Tab.
        for (QToolButton* cell : pageWidget->findChildren<QToolButton*>())
            if (isCell(cell) && cell->isVisible() && cell->isEnabled()) {
                EXPECT_TRUE(onPage.contains(cell)) << cell->objectName().toStdString();
            }
        // Row by row, from left to right.
        for (qsizetype k = 1; k < onPage.size(); ++k) {
            // Tops within 4 px count as one row. For example, (10,50) then (80,52) passes as the
            // same row moving right, (5,60) then (90,20) fails, and (5,60) after (80,52) passes as
            // the next row.
            const QPoint before = onPage[k - 1]->mapTo(pageWidget, QPoint());
            const QPoint after = onPage[k]->mapTo(pageWidget, QPoint());
            EXPECT_TRUE(after.y() > before.y() + 4 ||
                        (std::abs(after.y() - before.y()) <= 4 && after.x() > before.x()))
                << onPage[k - 1]->objectName().toStdString() << " before "
                << onPage[k]->objectName().toStdString();
        }
    }

    auto* cell = h.find<QToolButton>(QStringLiteral("alarmCell[2][3]"));
    const QImage unfocused = cell->grab().toImage();
    // Focus is given as Tab would give it. The image must then differ from the unfocused one, or
    // the keyboard user cannot see where focus is.
    cell->setFocus(Qt::TabFocusReason);
    EXPECT_NE(cell->grab().toImage(), unfocused) << "focus not shown";
}

TEST(Keyboard, SpaceEnterAndReturnOnAnActionCellDoWhatAClickDoes) {
    WindowHarness h;
    activate(h);
    // Each key is pressed once in turn, and each press is one step of the cell's action.
    const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    for (const char* page : {"TabBase", "TabPriv"}) {
        h.showPage(QLatin1String(page));
        for (QToolButton* cell : h.find(QLatin1String(page))->findChildren<QToolButton*>()) {
            if (!isCell(cell) || !cell->isVisible() || !cell->isEnabled())
                continue;
            SCOPED_TRACE(cell->objectName().toStdString());
            // The caption is the action; its colour follows from it.
            const QString start = cell->text();
            QStringList byKeys;
            cell->setFocus(Qt::TabFocusReason);
            for (const Qt::Key key : keys) {
                QTest::keyClick(cell, key);
                byKeys << cell->text();
            }
            // The first key must change the caption, so that a cell ignoring keys fails here and
            // not later.
            EXPECT_NE(byKeys.front(), start);
            // Back to where the keys started, then the same steps by the mouse.
            for (int clicks = 0; clicks < 10 && cell->text() != start; ++clicks)
                QTest::mouseClick(cell, Qt::LeftButton);
            // Up to ten clicks cycle the caption back to where it was. The assertion stops the
            // cell if that did not work.
            ASSERT_EQ(cell->text(), start);
            QStringList byClicks;
            // As many clicks as there were keys; the two caption sequences must match step for
            // step.
            for (qsizetype k = 0; k < byKeys.size(); ++k) {
                QTest::mouseClick(cell, Qt::LeftButton);
                byClicks << cell->text();
            }
            EXPECT_EQ(byKeys, byClicks);
        }
    }
}

TEST(PortLabel, ALongNetworkPortNameLeavesEveryCaptionWholeAndIsReadInFull) {
    // A network port name long enough to be elided in the label and to push against other
    // captions.
    const QString port = QStringLiteral("rfc2217://serial-gateway.warehouse-north.example.org:40001");
    WindowHarness h([&](const QString& dir) {
        writeFile(dir + QStringLiteral("ZKPROG.INI"), QStringLiteral("[SETTINGS]\r\nport=") + port + "\r\n");
    });
    auto* label = h.find<ElidedLabel>(QStringLiteral("LabelPort"));
    // Waits up to 10 s for the label to take the port from the settings file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->fullText() == port; }, 10000));
    // The tooltip and the accessible name carry the full name even when the label shows only part
    // of it.
    EXPECT_EQ(label->toolTip(), port);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), port);
    for (const Language language : {Language::Polish, Language::English}) {
        h.window->setLanguage(language);
        // Checked in both languages, since captions of different length can be clipped in only one
        // of them.
        const QStringList clipped = clippedCaptions(h.window.get());
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral(", ")).toStdString();
    }
}
