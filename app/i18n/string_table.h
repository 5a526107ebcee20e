// The built-in texts of every key in the three languages.
#pragma once

#include "app/log/log_severity.h"

#include <span>
#include <string_view>

namespace quillfen::i18n {

struct TableRow {
  std::wstring_view key;
  // The colour of the text on the console and the overlay; the same in every
  // language.
  logging::Severity severity;
  std::wstring_view english;
  std::wstring_view russian;
  std::wstring_view ukrainian;
};

// Every row, one per key, each key once.
std::span<const TableRow> table_rows();

}  // namespace quillfen::i18n
