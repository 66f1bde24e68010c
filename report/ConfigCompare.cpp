/*
 * Lists the values in which two editors differ. Each editor is wrapped in a Held, which makes its
 * image and loads that image back, so the editor shows what the image holds. Comparison then walks
 * every slot of every field in FieldLayout, compares what each control of the slot shows, and
 * marks the image bytes of each reported slot as explained; differing bytes left unexplained are
 * then reported, grouped by owning field, and the description lines come last. compareWithFile
 * loads the file into a fresh editor and compares through a copy of the given editor, so the
 * caller's editor keeps its contents.
 */
#include "report/ConfigCompare.h"

#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/ControlCaptions.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"
#include "files/ConfigFile.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace {

constexpr int N = EditorModel::inputCount;
constexpr int yesPair = 2;
constexpr int noPair = 3;

// Brings an editor to what the module would hold: its image, and that image back in the editor.
struct Held {
    Held(EditorModel& editor, Language language) : editor(editor) {
        form2tab(editor, image);
        // tab2form gets a copy, so this image stays as form2tab produced it; bytesNoValueShows
        // compares these bytes.
        ConfigImage copy = image;
        tab2form(copy, editor);
        if (language != Language::Polish)
            editor.btnLanguageClick(language);
        // Read after loading, so it tells which of the shared fields the image holds.
        returnPhones = editor.checked(QStringLiteral("cbReturnPhones"));
    }
    // Return phones and private texts share their bytes: the module holds one of them.
    bool holds(const Field& f) const {
        const std::string_view key = f.key;
        // Of two editors, one can hold the return phones and the other the private texts in the
        // same bytes.
        if (key == "PHONE_RETURN")
            return returnPhones;
        if (key == "ALARM_PRIV_TEXT" || key == "RETURN_PRIV_TEXT")
            return !returnPhones;
        return true;
    }
    ConfigImage image;
    EditorModel& editor;
    bool returnPhones = false;
};

// What a control shows, as one line of text.
QString shown(const EditorModel& editor, const QString& name, Language language) {
    const Control& c = editor.control(name);
    switch (c.kind) {
    case ControlKind::List:
        // QStringList::value gives an empty string for an index out of range, e.g. -1 for no
        // selection.
        return c.items.value(c.index);
    case ControlKind::Check:
    case ControlKind::Radio:
        return StringTable::text(c.checked ? yesPair : noPair, language);
    case ControlKind::UpDown:
        return QString::number(c.position);
    default:
        return c.text;
    }
}

QString outputMode(const EditorModel& editor, int output, Language language) {
    // The first checked mode of 1 to outputModes wins; none checked gives a null string.
    for (int m = 1; m <= EditorModel::outputModes; ++m)
        if (editor.checked(ControlName::outputType(output, m)))
            return Captions::text(ControlName::outputType(output, m), language);
    return QString();
}

// The values one slot of a field holds: a row of a per-input mask, the four cells of an input's actions, or
// the slot's own control.
QStringList controlsOf(const Field& f, int slot) {
    // A mask field gives all N input rows whatever the slot, so every slot of it compares the same
    // rows.
    switch (f.codec) {
    case Codec::InputMask:
    case Codec::InvertedMask: {
        QStringList rows;
        for (int i = 1; i <= N; ++i)
            rows << ControlName::row(f.control, i);
        return rows;
    }
    case Codec::Action: {
        QStringList cells;
        const bool alarm = std::string_view(f.key) == "ALARM_ACTION";
        for (int column = 1; column <= 4; ++column)
            cells << (alarm ? ControlName::alarmCell(slot, column) : ControlName::returnCell(slot, column));
        return cells;
    }
    default:
        return {f.controlName(slot)};
    }
}

// The bytes of the image a slot of a field covers.
std::vector<int> bytesOf(const Field& f, int slot) {
    // The slot's own bytes, then tail bytes shared by every slot; e.g. width 2 at offset 40 and
    // tailWidth 1 at 100 give 40, 41, 100.
    std::vector<int> offsets;
    for (int b = 0; b < f.width; ++b)
        offsets.push_back(f.at(slot) + b);
    for (int b = 0; b < f.tailWidth; ++b)
        offsets.push_back(f.tailOffset + b);
    return offsets;
}

QString printable(QString text) {
    for (QChar& c : text)
        if (!c.isPrint())
            c = QLatin1Char(' ');
    return text;
}

QString hex(const ConfigImage& image, const std::vector<int>& offsets) {
    QStringList bytes;
    for (const int offset : offsets)
        bytes << QStringLiteral("%1").arg(image[offset], 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char(' '));
}

class Comparison {
public:
    Comparison(EditorModel& first, EditorModel& second, Language language)
        : a(first, language), b(second, language), language(language) {}

    std::vector<Difference> run(const QStringList& firstLines, const QStringList& secondLines) {
        for (const Field& f : FieldLayout::fields())
            if (inUse(f))
                for (int slot = 1; slot <= f.count; ++slot)
                    if (slotInUse(f, slot))
                        compareSlot(f, slot);
        // Runs after every slot, so that explained holds all the bytes already reported through a
        // value.
        bytesNoValueShows();
        compareDescription(firstLines, secondLines);
        return differences;
    }

private:
    // Whichever of the shared fields either side holds is compared.
    bool inUse(const Field& f) const { return holdsAValue(f) && (a.holds(f) || b.holds(f)); }
    // The marker and the reserved bytes hold no value of the editor.
    static bool holdsAValue(const Field& f) {
        return f.codec != Codec::Constant && f.codec != Codec::Reserved;
    }
    // The first input's private return text has no bytes of its own: they continue the GPRS texts.
    static bool slotInUse(const Field& f, int slot) {
        return !(slot == 1 && std::string_view(f.key) == "RETURN_PRIV_TEXT");
    }

    void compareSlot(const Field& f, int slot) {
        bool reported = false;
        if (f.codec == Codec::OutputMode) {
            const QString first = outputMode(a.editor, slot, language);
            const QString second = outputMode(b.editor, slot, language);
            if (first != second) {
                // All modes of an output are reported as one line, under the caption of its first
                // mode control.
                add(Captions::ofValue(ControlName::outputType(slot, 1), language), first, second);
                reported = true;
            }
        } else {
            for (const QString& control : controlsOf(f, slot)) {
                const QString first = a.holds(f) ? shown(a.editor, control, language) : QString();
                const QString second = b.holds(f) ? shown(b.editor, control, language) : QString();
                if (first == second)
                    continue;
                const QString caption = Captions::ofValue(control, language);
                // A control without a caption is reported under the field's key.
                add(caption.isNull() ? QLatin1String(f.key) : caption, first, second);
                reported = true;
            }
        }
        // Bytes count as explained only when a value differed; if the shown values agree but the
        // bytes differ, those bytes are reported by bytesNoValueShows.
        if (reported)
            for (const int offset : bytesOf(f, slot))
                explained.insert(offset);
    }

    // Bytes that differ without a value showing it (a text's bytes after its end, a byte of no field): by the
    // key of the field they belong to, or by their offset.
    void bytesNoValueShows() {
        // Groups are keyed by the first offset of their owner, so they come out in offset order
        // and one owner's bytes gather into one line even when not adjacent: differing bytes 10,
        // 11 and 50 of the same field give one entry at 10 with all three.
        std::map<int, std::pair<QString, std::vector<int>>> unexplained; // first offset -> name, offsets
        std::map<QString, int> firstOffsetOf;
        for (int offset = 0; offset < ConfigImage::moduleSize; ++offset) {
            if (a.image[offset] == b.image[offset] || explained.contains(offset))
                continue;
            const QString name = owner(offset);
            const auto [it, fresh] = firstOffsetOf.try_emplace(name, offset);
            auto& entry = unexplained[it->second];
            entry.first = name;
            entry.second.push_back(offset);
        }
        for (const auto& [offset, entry] : unexplained)
            add(entry.first, hex(a.image, entry.second), hex(b.image, entry.second));
    }

    QString owner(int offset) const {
        for (const Field& f : FieldLayout::fields()) {
            // Fields neither side holds are skipped, so shared bytes are named after the field in
            // use; constant and reserved fields are always searched.
            if (!inUse(f) && holdsAValue(f))
                continue;
            for (int slot = 1; slot <= f.count; ++slot) {
                const std::vector<int> bytes = bytesOf(f, slot);
                if (slotInUse(f, slot) && std::find(bytes.begin(), bytes.end(), offset) != bytes.end())
                    return f.count == 1 ? QString(QLatin1String(f.key))
                                        : QStringLiteral("%1.%2").arg(QLatin1String(f.key)).arg(slot);
            }
        }
        return (language == Language::English ? QStringLiteral("byte %1") : QStringLiteral("bajt %1"))
            .arg(offset);
    }

    void compareDescription(const QStringList& first, const QStringList& second) {
        const QString caption =
            Captions::ofValue(QStringLiteral("Opis"), language) +
            (language == Language::English ? QStringLiteral(", line %1") : QStringLiteral(", wiersz %1"));
        for (qsizetype k = 0; k < std::max(first.size(), second.size()); ++k)
            if (first.value(k) != second.value(k) || (k >= first.size()) != (k >= second.size()))
                add(caption.arg(k + 1), first.value(k), second.value(k));
    }

    void add(const QString& caption, const QString& first, const QString& second) {
        // Control characters become spaces, so each difference stays on one line.
        differences.push_back({caption, printable(first), printable(second)});
    }

    Held a;
    Held b;
    Language language;
    QSet<int> explained;
    std::vector<Difference> differences;
};

} // namespace

QString Difference::line() const {
    return QStringLiteral("%1: \"%2\" | \"%3\"").arg(caption, first, second);
}

std::vector<Difference> compareConfigurations(EditorModel& first, EditorModel& second, Language language) {
    // Taken before Comparison is built, whose Held members reload each editor from its image; the
    // lines compared are those the editors had on entry.
    const QStringList firstLines = first.lines(QStringLiteral("Opis"));
    const QStringList secondLines = second.lines(QStringLiteral("Opis"));
    return Comparison(first, second, language).run(firstLines, secondLines);
}

QStringList compareWithFile(const EditorModel& editor, const QString& path, Language language) {
    const bool english = language == Language::English;
    EditorModel file;
    EventLog quiet{QString()};
    QString error;
    // The file is read with the Polish language; on failure the result is the single line with the
    // reason.
    if (!readConfigFile(path, file, quiet, Language::Polish, &error))
        return {(english ? QStringLiteral("Cannot compare with %1: %2")
                         : QStringLiteral("Nie można porównać z %1: %2"))
                    .arg(path, error)};
    // The editor is compared through a copy, so that the window keeps what the user typed.
    EditorModel copy;
    ConfigImage image;
    form2tab(editor, image);
    tab2form(image, copy);
    // The description does not go through the image, so it is copied on its own.
    copy.setLines(QStringLiteral("Opis"), editor.lines(QStringLiteral("Opis")));

    QStringList lines{(english ? QStringLiteral("Comparison of the editor (first) with %1 (second):")
                               : QStringLiteral("Porównanie edytora (pierwsza) z plikiem %1 (druga):"))
                          .arg(path)};
    for (const Difference& difference : compareConfigurations(copy, file, language))
        lines << difference.line();
    // Only the heading means no difference was found.
    if (lines.size() == 1)
        lines << (english ? QStringLiteral("No differences.") : QStringLiteral("Brak różnic."));
    return lines;
}
