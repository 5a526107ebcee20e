// Whether streamer mode is on: one value for the whole process, switched by the
// main thread (settings row, hotkey, start-up from config.json) and read by every
// overlay thread at each paint. It is not a start parameter on purpose: a new
// battle restarts the overlay from settings read a moment earlier, and a switch in
// that moment would reach neither the old thread (ending) nor the new one's
// parameters, leaving the nicknames shown that the player had just hidden.
#pragma once

namespace quillfen::overlay {

bool streamer_mode_on();

// Then post WM_OVERLAY_STREAMER_MODE so that a running overlay repaints at once.
void set_streamer_mode(bool on);

}  // namespace quillfen::overlay
