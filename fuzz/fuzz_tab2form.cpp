// Feeds arbitrary bytes to the editor as a configuration read from a module, then converts it back.
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigImage image;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, ConfigImage::size); ++i)
        image[static_cast<int>(i)] = data[i];
    EditorModel editor;
    tab2form(image, editor);
    try {
        form2tab(editor, image);
    } catch (const DigitFieldError&) {
        // A module's digit nibbles 11..14 read back as characters that are not digits.
    }
    return 0;
}
