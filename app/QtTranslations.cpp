/*
 * Keeps a single Polish translator for Qt's own texts, loaded from Qt's translations directory.
 * Each call removes it; only a switch to Polish installs it again.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

void apply(Language language) {
    static QTranslator polish;
    QCoreApplication::removeTranslator(&polish);
    if (language != Language::Polish)
        return;
    // The file is loaded only while the translator is empty. If loading fails, nothing is
    // installed and Qt keeps its English texts.
    if (polish.isEmpty() &&
        !polish.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(&polish);
}

} // namespace QtTranslations
