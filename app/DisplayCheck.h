#pragma once

#include <optional>
#include <string>

// The toolkit aborts when it finds no display. Before it is started, this says in one line what the user
// can do instead; nothing when a display or a platform plug-in is named in the environment.
std::optional<std::string> missingDisplayMessage();
