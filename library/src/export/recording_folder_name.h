// The game writes each battle's recording into a folder named after the player
// who recorded it. Where a recording holds no login packet, that name is the only
// word on who its author is; the front end passes it as the export's author hint.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillfen::exporting {

// The nickname in a recording folder's name (UTF-8, taken byte for byte):
//  "recording___" NICK "__.wotbreplay..."  the text up to the last "__.wotbreplay";
//  "recording_" NICK ".wotbreplay" or "recording_" NICK ".tbreplay".
// Nothing when the name has neither form or the nickname would be empty.
std::optional<std::string> nickname_in_recording_folder_name(std::string_view name);

}  // namespace quillfen::exporting
