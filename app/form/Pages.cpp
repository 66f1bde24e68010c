#include "app/form/Form.h"

#include "config/ControlCaptions.h"

#include <QTabWidget>

namespace Form {

// The page control on the right with its five pages; the private page is the one shown at start.
QTabWidget* buildPages(QWidget* parent) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QStringLiteral("PageControl"));
    pages->setGeometry(230, toolBarHeight + 2, clientWidth - 234, 284);
    const struct {
        const char* name;
        void (*build)(QWidget*);
    } designs[] = {
        {"TabBase", buildBasePage},
        {"TabPriv", buildPrivatePage},
        {"TabGPRS", buildGprsPage},
        {"TabControlUnit", buildControlUnitPage},
        {"tabDescription", buildDescriptionPage},
    };
    for (const auto& design : designs) {
        auto* page = new QWidget(pages);
        page->setObjectName(QLatin1String(design.name));
        design.build(page);
        pages->addTab(page, Captions::text(page->objectName()));
    }
    pages->setCurrentIndex(1);
    return pages;
}

} // namespace Form
