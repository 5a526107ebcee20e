// The red notice above the main menu when a newer version exists.
#pragma once

#include <string>
#include <vector>

#include "app/update/manifest.h"

namespace quillfen::update {

// The notice's lines, without line breaks: an empty line, a rule of 40 equals
// signs, the new version, the download link when there is one, the rule again and
// an empty line, in the current language. Empty when no update is available.
std::vector<std::wstring> update_notice_lines(const UpdateInfo& info);

// Writes the notice to the console in light red (attribute 12), then restores the
// previous attribute. Does nothing without a console or without an update.
void show_update_notice(const UpdateInfo& info);

}  // namespace quillfen::update
