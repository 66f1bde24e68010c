/*
 * Turns the editor's values into a configuration image and reports which stored bits the editor's
 * values disagree with. write probes each ImageField's encoder over an all-zero and an all-ones
 * image to learn which bits it sets and to what, and merge then copies just those bits. form2tab
 * rebuilds from the editor's base image, writing changed fields and restoring unchanged ones from
 * the base, in imageFields order so that a later field wins shared bits. encodeAll and
 * rebaseOnValues make a new base from the values alone. baseFields and keptFields compare each
 * field's surviving bits with the base.
 */
#include "config/ConfigBase.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"
#include "config/ImageFields.h"

namespace {

using FieldLayout::field;

// The bits a field writes and their values, found by writing it over an image of zeros and one of ones:
// a bit that comes out the same in both is the field's, a bit that keeps the canvas's value is not.
struct Written {
    ConfigImage mask;
    ConfigImage value;
};

Written write(const ImageField& f) {
    ConfigImage zeros;
    ConfigImage ones;
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        ones[b] = 0xFF;
    f.encode(zeros);
    f.encode(ones);
    Written w;
    for (int b = 0; b < ConfigImage::moduleSize; ++b) {
        // Example: a checked flag at bit 3 of byte 13 gives zeros 0x08 and ones 0xFF, so the mask
        // is ~0xF7 = 0x08 and the value 0x08. An encoder that writes nothing, such as a list with
        // no selection, gives an all-zero mask. A DigitFieldError from the encoder leaves this
        // function.
        w.mask[b] = static_cast<std::uint8_t>(~(zeros[b] ^ ones[b]));
        w.value[b] = zeros[b];
    }
    return w;
}

// The bits a field owns, also when what it holds cannot be encoded (a digit field owns its bytes).
ConfigImage ownedBits(const ImageField& f) {
    try {
        return write(f).mask;
    } catch (const DigitFieldError&) {
        // A field with an empty bytes list owns nothing here.
        ConfigImage mask;
        for (const auto& [offset, count] : f.bytes)
            for (int b = offset; b < offset + count; ++b)
                mask[b] = 0xFF;
        return mask;
    }
}

// Takes each bit under the mask from from and every other bit from image: mask 0x0F, image 0xA5
// and from 0x3C give 0xA0 | 0x0C = 0xAC.
void merge(ConfigImage& image, const ConfigImage& mask, const ConfigImage& from) {
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        image[b] = static_cast<std::uint8_t>((image[b] & ~mask[b]) | (from[b] & mask[b]));
}

// A field with no controls counts as unchanged.
bool unchanged(const EditorModel& editor, const ImageField& f) {
    for (const QString& name : f.controls)
        if (!editor.unchangedSinceBase(name))
            return false;
    return true;
}

// Emits two upper-case hex digits for each byte with any mask bit, keeping only the masked bits
// and skipping all other bytes: byte 0x0C under mask 0x08 gives "08".
QString hexOf(const ConfigImage& image, const ConfigImage& mask) {
    QString hex;
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        if (mask[b])
            hex += QStringLiteral("%1").arg(image[b] & mask[b], 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

bool anyBit(const ConfigImage& mask) {
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        if (mask[b])
            return true;
    return false;
}

// What the editor shows of a field: its edit's text, its list's entry, its up-down's position, the number of
// the mode its output has chosen.
QString shownValue(const EditorModel& editor, const ImageField& f) {
    // A field's own shown function wins; otherwise the first control decides by its kind. A radio
    // group gives the 0-based position of its first checked control, or an empty string when none
    // is checked.
    if (f.shown)
        return f.shown();
    const Control& c = editor.control(f.controls.front());
    switch (c.kind) {
    case ControlKind::List:
        return c.index >= 0 ? c.items[c.index] : QString();
    case ControlKind::UpDown:
        return QString::number(c.position);
    case ControlKind::Radio:
        for (int m = 0; m < f.controls.size(); ++m)
            if (editor.checked(f.controls[m]))
                return QString::number(m);
        return QString();
    case ControlKind::Check:
        return c.checked ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return c.text;
    }
}

// A field holding such a control counts as differing in baseFields, whatever its bits.
bool holdsKeptNumber(const EditorModel& editor, const ImageField& f) {
    for (const QString& name : f.controls)
        if (editor.control(name).kept)
            return true;
    return false;
}

} // namespace

// Unchanged fields take their owned bits back from the base. This keeps exactly the stored bits of
// a field the user did not touch, and also undoes any earlier field's write over bytes they share.
// A changed digit field that cannot be encoded throws DigitFieldError out of here, with image
// already partly rebuilt. The marker byte is set last, after every field.
void form2tab(const EditorModel& editor, ConfigImage& image) {
    const ConfigImage& base = editor.baseImage();
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        image[b] = base[b];
    for (const ImageField& f : imageFields(editor)) {
        if (!f.written)
            continue;
        if (unchanged(editor, f)) {
            merge(image, ownedBits(f), base);
        } else {
            const Written w = write(f);
            merge(image, w.mask, w.value);
        }
    }
    image[field("MARKER").offset] = 153;
}

// Ignores the base and writes every written field over canvas. A field whose digits cannot be
// encoded is skipped, so its bytes keep the canvas's values. Bytes 80 and 81 are then forced to 1.
ConfigImage encodeAll(const EditorModel& editor, const ConfigImage& canvas) {
    ConfigImage image = canvas;
    for (const ImageField& f : imageFields(editor)) {
        if (!f.written)
            continue;
        try {
            const Written w = write(f);
            merge(image, w.mask, w.value);
        } catch (const DigitFieldError&) {
        }
    }
    image[field("MARKER").offset] = 153;
    image[field("CONSTANT_80").offset] = 1;
    image[field("CONSTANT_81").offset] = 1;
    return image;
}

void rebaseOnValues(EditorModel& editor) {
    // A default editor's base image, computed once on the first call and reused.
    static const ConfigImage fresh = EditorModel().baseImage();
    editor.setBase(encodeAll(editor, fresh));
    // encodeAll left the fresh image's bytes under each field that could not be encoded; for those
    // fields, the first control's base value is dropped.
    for (const ImageField& f : imageFields(editor)) {
        try {
            if (f.written)
                write(f);
        } catch (const DigitFieldError&) {
            editor.forgetBaseValue(f.controls.front());
        }
    }
}

std::vector<KeptField> baseFields(const EditorModel& editor) {
    const ConfigImage& base = editor.baseImage();
    const std::vector<ImageField> fields = imageFields(editor);
    // A field's effective bits are those that no field written after it takes over.
    std::vector<ConfigImage> effective(fields.size());
    ConfigImage later;
    // Walks from the last field back, so that later holds the bits of every written field after k;
    // the post-decrement test visits size - 1 down to 0 without unsigned wrap. Fields that are not
    // written never hide another's bits. Example: if a later written field owns bytes 268..273 of
    // a 12-byte slot at 268, only bytes 274..279 stay effective for the slot.
    for (std::size_t k = fields.size(); k-- > 0;) {
        const ConfigImage owned = ownedBits(fields[k]);
        for (int b = 0; b < ConfigImage::moduleSize; ++b) {
            effective[k][b] = static_cast<std::uint8_t>(owned[b] & ~later[b]);
            if (fields[k].written)
                later[b] |= owned[b];
        }
    }
    std::vector<KeptField> kept;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const ImageField& f = fields[k];
        // A field whose bits are all taken over by later fields is not reported.
        if (!anyBit(effective[k]))
            continue;
        // The field differs when a control is kept, when its encoding disagrees with the base on
        // any effective bit, or when it cannot be encoded. The record's hex is the base's stored
        // value, while the shown value is the editor's.
        bool differs = holdsKeptNumber(editor, f);
        try {
            const Written w = write(f);
            for (int b = 0; b < ConfigImage::moduleSize && !differs; ++b)
                differs = ((w.value[b] ^ base[b]) & effective[k][b]) != 0;
        } catch (const DigitFieldError&) {
            differs = true;
        }
        kept.push_back({f.key, f.controls.value(0), hexOf(base, effective[k]), shownValue(editor, f),
                        effective[k], differs});
    }
    return kept;
}

std::vector<KeptField> keptFields(const EditorModel& editor) {
    std::vector<KeptField> kept = baseFields(editor);
    // Leaves only the fields whose values differ from the base on their effective bits.
    std::erase_if(kept, [](const KeptField& f) { return !f.shownAsHeld; });
    return kept;
}
