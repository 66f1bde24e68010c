/*
 * Before the toolkit starts, checks the environment for a named display or platform plug-in and,
 * when none is found, returns one line of advice.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    // An empty value counts as unset.
    return value != nullptr && *value != '\0';
}

} // namespace

std::optional<std::string> missingDisplayMessage() {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return std::nullopt;
    return std::string("zkprog: no display found; run it on a desktop, or set QT_QPA_PLATFORM=offscreen "
                       "to run it without one");
}
