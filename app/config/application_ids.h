// The application ids the player entered, as config.json keeps them: one member
// per publisher (PublisherRow::application_ids_member), several ids separated by
// commas. On screen and in the log they only ever appear masked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillfen::config {

// The ids of a stored or typed text: split at commas, blanks around each id
// trimmed, empty entries dropped.
std::vector<std::string> split_application_ids(std::string_view text);

// The ids joined by "," as they are stored; empty when there are none.
std::string joined_application_ids(const std::vector<std::string>& ids);

// What the screen shows for a stored text: "***" per id, joined by ", " (the
// mask of the library's log lines); empty when there is no id.
std::wstring masked_application_ids(std::string_view stored);

}  // namespace quillfen::config
