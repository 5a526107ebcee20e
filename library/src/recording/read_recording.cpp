#include "library/src/recording/read_recording.h"

#include "library/src/recording/archive_reader.h"
#include "library/src/recording/stream_reader.h"

#include <string_view>
#include <utility>

namespace quillfen::recording {
namespace {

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
  const std::basic_string_view<std::filesystem::path::value_type> view(name);
  return equals_ascii_case_insensitive(view, "data.wotreplay") ||
         equals_ascii_case_insensitive(view, "data.replay");
}

recording::Result<RecordingRead> read_recording_traced(const std::filesystem::path& input) {
  RecordingRead out;
  if (!is_bare_stream_name(input)) {
    // Reading an archive as a bare stream can never succeed, so an archive's own
    // answer is final.
    auto archive = recording::read_archive_recording(input);
    if (archive.is_archive) {
      if (!archive.stream) return recording::fail("replay archive: " + archive.stream.error());
      out.from_archive = true;
      out.stream = std::move(archive.stream).value();
      out.strict_refusal = std::move(archive.strict_refusal);
      return out;
    }
  }
  auto strict = recording::read_recording_strict(input);
  if (strict) {
    out.stream = std::move(strict).value();
    return out;
  }
  out.strict_refusal = strict.error();
  auto lenient = recording::read_recording_lenient(input);
  if (!lenient) return recording::fail(lenient.error());
  out.stream = std::move(lenient).value();
  return out;
}

recording::Result<recording::DecodedStream> read_recording(const std::filesystem::path& input) {
  auto read = read_recording_traced(input);
  if (!read) return recording::fail(read.error());
  return std::move(read.value().stream);
}

}  // namespace quillfen::recording
