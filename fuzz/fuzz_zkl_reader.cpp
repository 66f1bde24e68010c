// Feeds arbitrary bytes to the .zkl reader as a file's content, then converts the editor to the image and
// back, as Open followed by Program and Read would.
#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "files/IniFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IniFile file(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    EditorModel editor;
    EventLog log{QString()};
    readConfig(file, editor, log, Language::Polish);
    ConfigImage image;
    try {
        form2tab(editor, image);
    } catch (const DigitFieldError&) {
        return 0;
    }
    tab2form(image, editor);
    return 0;
}
