// How serious a line is: the string table gives every text one, and the console and
// the overlay take their colours from it (info in the current colours, a warning in
// yellow, an error in red), so a text reads alike in every language.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillfen::logging {

enum class Severity { info, warning, error };

// A line whose opening words say what kind of thing happened (a battle's result)
// shows them in that kind's colour: the first `length` characters, in the console
// colour nearest to this RGB; the rest of the line keeps its severity's colour.
struct LineTint {
  std::size_t length = 0;
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const LineTint&, const LineTint&) = default;
};

}  // namespace quillfen::logging
