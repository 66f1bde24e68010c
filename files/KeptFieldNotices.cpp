/*
 * Builds warnings about fields whose value in the editor's base image the editor cannot display.
 * baseAfterSaving simulates a save and a reopen entirely in memory: writeConfig into an empty
 * IniFile, then readConfig into a fresh editor. keptFieldNotices compares that result with the
 * current base under each field's byte mask. Fields with shownAsHeld set get a line naming the
 * kept value and the shown one. Other fields get a line only when they came from a module and
 * saving would change them.
 */
#include "files/KeptFieldNotices.h"

#include "common/EventLog.h"
#include "config/ConfigBase.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "files/IniFile.h"

namespace {

// The base a file written from the editor would give when opened again.
ConfigImage baseAfterSaving(const EditorModel& editor) {
    IniFile file;
    writeConfig(file, editor);
    EditorModel reopened;
    EventLog ignored{QString()};
    // The header log is discarded, because only the reopened base image matters.
    readConfig(file, reopened, ignored, Language::Polish);
    return reopened.baseImage();
}

bool savingChanges(const KeptField& field, const ConfigImage& base, const ConfigImage& reopened) {
    // A field counts as changed when any bit under its mask differs in any of the moduleSize
    // bytes.
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        if ((base[b] ^ reopened[b]) & field.mask[b])
            return true;
    return false;
}

} // namespace

QStringList keptFieldNotices(const EditorModel& editor, KeptSource source, Language language) {
    const bool polish = language == Language::Polish;
    const ConfigImage reopened = baseAfterSaving(editor);
    QStringList lines;
    for (const KeptField& field : baseFields(editor)) {
        const bool changedBySaving = savingChanges(field, editor.baseImage(), reopened);
        // When the source is a file, such a field yields no line at all.
        if (!field.shownAsHeld) {
            if (changedBySaving && source == KeptSource::Module)
                lines << (polish ? QStringLiteral("Uwaga: zapis do pliku zmieni pole %1 (w module %2).")
                                 : QStringLiteral(
                                       "Warning: saving to a file will change field %1 (%2 in the module)."))
                             .arg(field.key, field.bytes);
            continue;
        }
        // An empty shown text is replaced by a visible placeholder so that the sentence stays
        // readable.
        const QString shown = field.shown.isEmpty()
                                  ? (polish ? QStringLiteral("(nic)") : QStringLiteral("(nothing)"))
                                  : field.shown;
        QString line;
        if (source == KeptSource::Module)
            line =
                polish
                    ? QStringLiteral("Uwaga: pole %1 ma w module wartość %2, edytor pokazuje %3; wartość z "
                                     "modułu zostaje zachowana.")
                    : QStringLiteral("Warning: field %1 holds %2 in the module, the editor shows %3; the "
                                     "module's value is kept.");
        else
            line = polish
                       ? QStringLiteral("Uwaga: pole %1 ma w pliku wartość %2, edytor pokazuje %3; wartość z "
                                        "pliku zostaje zachowana.")
                       : QStringLiteral("Warning: field %1 holds %2 in the file, the editor shows %3; the "
                                        "file's value is kept.");
        line = line.arg(field.key, field.bytes, shown);
        // The sentence about saving is added only when the simulated reopen changes this field.
        if (changedBySaving)
            line += polish ? QStringLiteral(" Zapis do pliku zmieni to pole.")
                           : QStringLiteral(" Saving to a file will change this field.");
        lines << line;
    }
    return lines;
}
