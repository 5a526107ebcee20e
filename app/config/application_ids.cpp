/*
 * Splits a comma-separated text into trimmed ids, joins ids back into one text, and renders a text
 * as one mask per id. The mask is built only from the number of ids the split keeps, so no
 * character of an id reaches it.
 */
#include "app/config/application_ids.h"

namespace quillfen::config {

std::vector<std::string> split_application_ids(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::vector<std::string> ids;
  while (true) {
    const auto comma = text.find(',');
    // Without a further comma, substr(0, npos) takes the whole rest, so the last id is trimmed
    // like the others.
    std::string_view id = text.substr(0, comma);
    while (!id.empty() && blank(id.front())) id.remove_prefix(1);
    while (!id.empty() && blank(id.back())) id.remove_suffix(1);
    if (!id.empty()) ids.emplace_back(id);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

std::string joined_application_ids(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) {
    if (!out.empty()) out.push_back(',');
    out += id;
  }
  return out;
}

std::wstring masked_application_ids(std::string_view stored) {
  std::wstring out;
  for (std::size_t i = 0, n = split_application_ids(stored).size(); i < n; ++i) {
    if (!out.empty()) out += L", ";
    out += L"***";
  }
  return out;
}

}  // namespace quillfen::config
