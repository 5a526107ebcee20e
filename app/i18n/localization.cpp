#include "app/i18n/localization.h"

#include <functional>
#include <unordered_map>

#include "app/i18n/string_table.h"

namespace quillfen::i18n {

namespace {

// The transparent hash, together with std::equal_to<>, lets find take a wstring_view without
// building a std::wstring for each lookup.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::wstring_view key) const noexcept {
    return std::hash<std::wstring_view>{}(key);
  }
};

struct Entry {
  std::wstring text;
  logging::Severity severity;
};

using LocalizedTable = std::unordered_map<std::wstring, Entry, KeyHash, std::equal_to<>>;

// Written only on the main thread before any other thread exists (see the header).
LocalizedTable& table() {
  static LocalizedTable instance;
  return instance;
}

int& language() {
  static int index = russian;
  return index;
}

// localized returns a reference, so the empty text for an unknown key must outlive the call.
const std::wstring& fallback() {
  static const std::wstring empty;
  return empty;
}

std::wstring_view text_of(const TableRow& row, int index) {
  switch (index) {
    case english: return row.english;
    case ukrainian: return row.ukrainian;
    default: return row.russian;
  }
}

}  // namespace

const std::wstring& localized(std::wstring_view key) {
  const LocalizedTable& texts = table();
  auto it = texts.find(key);
  return it == texts.end() ? fallback() : it->second.text;
}

logging::Severity severity_of(std::wstring_view key) {
  const LocalizedTable& texts = table();
  auto it = texts.find(key);
  return it == texts.end() ? logging::Severity::info : it->second.severity;
}

std::wstring localized_with(std::wstring_view key, std::wstring_view tail) {
  std::wstring line = localized(key);
  line += L' ';
  line += tail;
  return line;
}

void load_language(int index) {
  language() = index;
  LocalizedTable& texts = table();
  // Clearing first matters because emplace keeps an existing entry: the old texts would otherwise
  // survive a language change.
  texts.clear();
  for (const TableRow& row : table_rows()) {
    texts.emplace(std::wstring(row.key), Entry{std::wstring(text_of(row, index)), row.severity});
  }
}

int current_language() { return language(); }

std::string_view language_code(int index) {
  switch (index) {
    case english: return "en";
    case ukrainian: return "uk";
    default: return "ru";
  }
}

int language_from_setting(const std::string* stored) {
  if (!stored) return russian;
  if (*stored == "en") return english;
  if (*stored == "uk") return ukrainian;
  return russian;
}

}  // namespace quillfen::i18n
