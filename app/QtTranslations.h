#pragma once

#include "common/StringTable.h"

// Qt's own texts (the buttons and labels of standard dialogs: "Anuluj", "Zapisz jako", "Nazwa pliku") in the
// interface language, from the translations Qt ships (Debian: qt6-translations-l10n).
namespace QtTranslations {

// Installs the translations of the language and removes those of the other one. English needs none. A
// missing translation file leaves Qt's English texts.
void apply(Language language);

} // namespace QtTranslations
