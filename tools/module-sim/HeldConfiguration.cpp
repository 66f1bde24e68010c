/*
 * Builds the bytes a simulated module starts with: all zeros when options.empty is set, otherwise
 * a raw image file or a configuration file converted through the editor model. A seed, when given,
 * then replaces the bytes with random ones while keeping the marker and password. Every failure
 * returns nullopt and leaves a message in error.
 */
#include "HeldConfiguration.h"

#include "Options.h"

#include "common/EventLog.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"
#include "files/ConfigFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// With no configFile the editor's default model is converted.
std::optional<HeldBytes> editorBytes(const QString& configFile, QString& error) {
    EditorModel editor;
    if (!configFile.isEmpty()) {
        // The reader logs the file's header; nobody reads that log here.
        EventLog log{QString()};
        if (!readConfigFile(configFile, editor, log, Language::English, &error)) {
            error = QStringLiteral("cannot read %1: %2").arg(configFile, error);
            return std::nullopt;
        }
    }
    ConfigImage image;
    try {
        form2tab(editor, image);
    } catch (const DigitFieldError& e) {
        error = QStringLiteral("cannot use %1: %2").arg(configFile, e.message());
        return std::nullopt;
    }
    HeldBytes held{};
    // Only the first held.size() bytes of the image are kept.
    std::copy_n(image.data().begin(), held.size(), held.begin());
    return held;
}

std::optional<HeldBytes> fileBytes(const QString& imageFile, QString& error) {
    QFile file(imageFile);
    HeldBytes held{};
    // The exact size is required, so the copy below reads only bytes the file actually has.
    if (!file.open(QIODevice::ReadOnly) || file.size() != qint64(held.size())) {
        error =
            QStringLiteral("cannot use %1: it must hold exactly %2 bytes").arg(imageFile).arg(held.size());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    std::copy_n(bytes.begin(), held.size(), held.begin());
    return held;
}

// Every byte random, except the marker and the password, which keep the base's values so that a reader who
// knows the base's password can read the module.
void randomise(HeldBytes& held, quint32 seed) {
    // A copy of the bytes taken before they are overwritten, to restore the marker and password
    // from.
    const HeldBytes base = held;
    // The same seed always gives the same bytes.
    QRandomGenerator random(seed);
    for (std::uint8_t& byte : held)
        byte = static_cast<std::uint8_t>(random.bounded(256));
    const Field& marker = FieldLayout::field("MARKER");
    const Field& password = FieldLayout::field("PASSWORD");
    std::copy_n(base.begin() + marker.offset, marker.width, held.begin() + marker.offset);
    std::copy_n(base.begin() + password.offset, password.width, held.begin() + password.offset);
}

} // namespace

std::optional<HeldBytes> initialHeldBytes(const SimOptions& options, QString& error) {
    // options.empty wins over imageFile, which wins over configFile.
    std::optional<HeldBytes> held = options.empty                  ? HeldBytes{}
                                    : !options.imageFile.isEmpty() ? fileBytes(options.imageFile, error)
                                                                   : editorBytes(options.configFile, error);
    // Randomising happens only on success and whenever a seed is set, including a seed of zero.
    if (held && options.randomSeed)
        randomise(*held, *options.randomSeed);
    return held;
}
