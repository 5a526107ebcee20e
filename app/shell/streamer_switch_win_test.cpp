#include "app/shell/streamer_switch_win.h"

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/overlay/streamer_state.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillfen::shell {
namespace {

namespace fs = std::filesystem;

// A streamer whose config.json said "on" at start and cannot be written now (read
// only, disk full): each F5 must still flip what the overlay shows.
TEST(StreamerSwitch, F5FlipsTheRunningStateAndSaysWhenItWasNotSaved) {
  test::TempDir dir;
  const fs::path unwritable = dir / "gone" / "config.json";
  overlay::set_streamer_mode(true);

  std::vector<bool> states;
  for (int press = 0; press < 3; ++press) {
    const StreamerSwitch result = toggle_streamer_mode(unwritable);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(overlay::streamer_mode_on(), result.on);
    states.push_back(result.on);
  }
  EXPECT_EQ(states, (std::vector<bool>{false, true, false}));

  const fs::path file = dir / "config.json";
  const StreamerSwitch stored = toggle_streamer_mode(file);
  EXPECT_TRUE(stored.on);
  EXPECT_TRUE(stored.saved);
  EXPECT_EQ(config::read_config_string(file, "streamer_mode"), config::streamer_mode_text(true));
  overlay::set_streamer_mode(false);
}

}  // namespace
}  // namespace quillfen::shell
