#pragma once

#include "common/StringTable.h"

#include <QString>

// The captions of the editor, as the window shows them at start, in both languages: the texts of its labels,
// group boxes, pages and check boxes, and what each value of the editor is called. The window builds its
// captions from this table; the compare and the printed sheet name values with it.
namespace Captions {

// The caption of the labelling control of that name ("lblPin", "GroupBox1", "lblInput[3]", "fKRN40Q"); a
// null string for a name the table does not hold.
QString text(const QString& name, Language language = Language::Polish);

// The caption as a part of another text: trimmed and without a closing colon ("Hasło do modułu").
QString bare(const QString& name, Language language = Language::Polish);

// What a value of the editor is called: its label's caption, and for a control of the per-input grid its
// column and its input ("Telefon CLIP/SMS, Akumulator", "Alarm SMS/CLIP, TEST, Telefon 2"). A null string
// for a control the table does not name.
QString ofValue(const QString& control, Language language = Language::Polish);

} // namespace Captions
