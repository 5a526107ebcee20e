// How serious a line is: the string table gives every text one, and the console and
// the overlay take their colours from it (info in the current colours, a warning in
// yellow, an error in red), so a text reads alike in every language.
#pragma once

namespace quillfen::config {

enum class Severity { info, warning, error };

}  // namespace quillfen::config
