// What a new overlay thread is started with: everything it shows and is drawn
// with. The overlay reads no file of its own; what changes later arrives as thread
// messages (overlay_messages.h).
#pragma once

#include <string>

#include "app/config/config_members.h"
#include "app/config/publishers.h"
#include "app/overlay/overlay_feed.h"

namespace quillfen::overlay {

struct OverlayStartParams {
  OverlaySnapshot snapshot;          // shown from the first paint on
  config::OverlaySettings settings;  // as config.json holds them
  // Where the overlay stores what its own hotkeys and drags change (opacity, scale,
  // positions and the settings messages); empty: the application's config.json.
  std::wstring config_path;
  // Whose game it is: the manifest's nickname replacements are the publisher's.
  const config::PublisherRow* publisher = &config::kWargaming;
  // Started ahead of the battle (prepare_overlay): the windows are created hidden
  // and the icons and fonts made ready, so that the first snapshot that shows the
  // windows costs no more than a paint.
  bool standby = false;
};

}  // namespace quillfen::overlay
