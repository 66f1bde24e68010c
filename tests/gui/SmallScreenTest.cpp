// The main window on a small screen at scale factor 2: a screen of 1280 x 900 pixels, 640 x 450 at that scale,
// smaller than the window's designed size. Its own program, since the scale and the screen are fixed when the
// application starts.

#include "WindowHarness.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(SmallScreen, TheWindowFitsTheScreenAndEveryControlCanBeScrolledTo) {
    WindowHarness h;
    const QScreen* screen = h.window->screen();
    ASSERT_EQ(screen->geometry().size() * screen->devicePixelRatio(), QSize(1280, 900));
    ASSERT_EQ(screen->devicePixelRatio(), 2);
    EXPECT_TRUE(screen->availableGeometry().contains(h.window->frameGeometry()))
        << h.window->frameGeometry().width() << "x" << h.window->frameGeometry().height();

    auto* scroll = h.find<QScrollArea>(QStringLiteral("editorScroll"));
    QWidget* viewport = scroll->viewport();
    auto* pages = h.find<QTabWidget>(QStringLiteral("PageControl"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        for (QWidget* widget : scroll->widget()->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
                continue;
            scroll->ensureWidgetVisible(widget, 0, 0);
            const QRect shown(widget->mapTo(viewport, QPoint()), widget->size());
            EXPECT_TRUE(viewport->rect().contains(shown)) << widget->objectName().toStdString() << " " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in " << viewport->width() << "x" << viewport->height() << " page " << widget->parentWidget()->width();
        }
    }
    // The scroll bars move the whole canvas into view.
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SMALL_SCREEN_CONFIG);
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
