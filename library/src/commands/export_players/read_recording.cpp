/*
 * Decodes a recording by trying several readers in an order chosen from the input's file name. The
 * first reader that succeeds supplies the result. Errors of the earlier readers are dropped, so a
 * caller only sees the error of the lenient reader, which runs last.
 */
#include "library/src/commands/export_players/read_recording.h"

#include "library/src/models/data/archive_reader.h"
#include "library/src/models/data/stream_reader.h"

#include <string_view>

namespace quillfen::export_players {
namespace {

// `lower` must already be lower-case ASCII, because only `name` is folded: "DATA.Replay" matches
// "data.replay".
template <typename Char>
bool equals_ascii_case_insensitive(std::basic_string_view<Char> name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    Char c = name[i];
    if (c >= Char('A') && c <= Char('Z')) c = static_cast<Char>(c - Char('A') + Char('a'));
    if (c != static_cast<Char>(lower[i])) return false;
  }
  return true;
}

}  // namespace

bool is_bare_stream_name(const std::filesystem::path& input) {
  // Compared in the platform's own units, so a name that is not valid Unicode
  // simply matches neither and takes the archive route.
  const auto name = input.filename().native();
  // The view points into `name`, which has to be a copy: filename() returns a temporary, and a
  // reference into it would dangle.
  const std::basic_string_view<std::filesystem::path::value_type> view(name);
  return equals_ascii_case_insensitive(view, "data.wotreplay") ||
         equals_ascii_case_insensitive(view, "data.replay");
}

data::Result<data::DecodedStream> read_recording(const std::filesystem::path& input) {
  if (is_bare_stream_name(input)) {
    if (auto stream = data::read_recording_strict(input)) return stream;
  } else {
    if (auto stream = data::read_archive_recording(input)) return stream;
    if (auto stream = data::read_recording_strict(input)) return stream;
  }
  return data::read_recording_lenient(input);
}

}  // namespace quillfen::export_players
