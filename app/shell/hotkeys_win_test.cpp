/*
 * Checks which keys the registration functions end up with when some function keys are already
 * taken. Each test lets a KeyHolder thread take a list of keys, calls the functions on its own
 * thread in the order the program does, and looks the results up by id with key_of. Exact keys are
 * compared, so no other program may hold them.
 */
#include "app/shell/hotkeys_win.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quillfen::shell {
namespace {

// Another thread holds some function keys for as long as it lives, as another program
// (a game overlay, a recorder) would: the system refuses the same key to anyone else.
class KeyHolder {
 public:
  explicit KeyHolder(std::vector<UINT> keys) {
    thread_ = std::thread([this, keys] {
      // Local to the thread, so the keys are taken and given back on it: Windows unregisters a
      // hotkey only for the thread that registered it.
      std::vector<HotkeyRegistration> held;
      int id = 100;
      for (UINT key : keys) held.emplace_back(id++, MOD_NOREPEAT, key);
      std::unique_lock lock(mutex_);
      all_registered_ = true;
      for (const auto& h : held) all_registered_ = all_registered_ && h.registered();
      ready_ = true;
      changed_.notify_all();
      // Waiting gives up the mutex, which lets the constructor see ready_; the keys stay taken
      // until the destructor sets release_.
      changed_.wait(lock, [this] { return release_; });
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
  }
  ~KeyHolder() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    changed_.notify_all();
    // After the join the keys are free again for the next case.
    thread_.join();
  }
  bool all_registered() {
    std::lock_guard lock(mutex_);
    return all_registered_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false, release_ = false, all_registered_ = false;
  std::thread thread_;
};

// The key registered under `id`; 0 both when the id is absent and when its registration failed.
UINT key_of(const std::vector<HotkeyRegistration>& held, int id) {
  for (const auto& h : held) {
    if (h.id() == id && h.registered()) return h.key();
  }
  return 0;
}

TEST(CaptureHotkeys, FallBackToTheFirstFreeKeyOfEachList) {
  struct Case {
    std::vector<UINT> taken;
    bool both;
    UINT capture, overlay;
  };
  // With F1 to F5 taken, the capture key passes over F3 and F5 and gets F7, while the overlay key
  // passes over F4 and gets F6. In the last row the capture list is used up, so the result is
  // false although the overlay still gets F2.
  const Case cases[] = {
      {{}, true, VK_F1, VK_F2},
      {{VK_F1}, true, VK_F3, VK_F2},
      {{VK_F2}, true, VK_F1, VK_F4},
      {{VK_F1, VK_F2, VK_F3, VK_F4, VK_F5}, true, VK_F7, VK_F6},
      {{VK_F1, VK_F3, VK_F5, VK_F7, VK_F9, VK_F11}, false, 0, VK_F2},
  };
  for (const Case& c : cases) {
    KeyHolder holder(c.taken);
    ASSERT_TRUE(holder.all_registered());
    std::vector<HotkeyRegistration> held;
    EXPECT_EQ(register_capture_hotkeys(held), c.both);
    EXPECT_EQ(key_of(held, kCaptureHotkey), c.capture) << c.taken.size() << " keys taken";
    EXPECT_EQ(key_of(held, kOverlayHotkey), c.overlay) << c.taken.size() << " keys taken";
  }
}

TEST(CaptureHotkeys, OverlayKeysStayWithoutActionWhenTheCaptureFallBackTookThem) {
  KeyHolder holder({VK_F1, VK_F2});
  std::vector<HotkeyRegistration> held;
  ASSERT_TRUE(register_capture_hotkeys(held));
  register_overlay_hotkeys(held);
  EXPECT_EQ(key_of(held, kCaptureHotkey), static_cast<UINT>(VK_F3));
  EXPECT_EQ(key_of(held, kOverlayHotkey), static_cast<UINT>(VK_F4));
  EXPECT_EQ(key_of(held, kOpacityDownHotkey), 0u);
  EXPECT_EQ(key_of(held, kOpacityUpHotkey), 0u);
  EXPECT_EQ(key_of(held, kScaleDownHotkey), static_cast<UINT>(VK_OEM_MINUS));
  EXPECT_EQ(key_of(held, kScaleUpPadHotkey), static_cast<UINT>(VK_ADD));
}

// Registered after the capture and overlay keys, the streamer key never takes their
// fall-backs; it falls back itself as the capture key does.
TEST(StreamerHotkey, F5ElseTheFirstFreeOfF7F9F11AfterTheOtherKeys) {
  struct Case {
    std::vector<UINT> taken;
    UINT capture, streamer;
  };
  // With F5, F7 and F9 taken the streamer key reaches F11, the end of its list; with F11 gone too,
  // the result is 0.
  const Case cases[] = {
      {{}, VK_F1, VK_F5},
      {{VK_F5}, VK_F1, VK_F7},
      {{VK_F1, VK_F3}, VK_F5, VK_F7},  // the capture key's fall-back comes first
      {{VK_F5, VK_F7, VK_F9}, VK_F1, VK_F11},
      {{VK_F5, VK_F7, VK_F9, VK_F11}, VK_F1, 0},
  };
  for (const Case& c : cases) {
    KeyHolder holder(c.taken);
    ASSERT_TRUE(holder.all_registered());
    std::vector<HotkeyRegistration> held;
    (void)register_capture_hotkeys(held);
    register_overlay_hotkeys(held);
    EXPECT_EQ(register_streamer_hotkey(held), c.streamer) << c.taken.size() << " keys taken";
    EXPECT_EQ(key_of(held, kStreamerHotkey), c.streamer) << c.taken.size() << " keys taken";
    EXPECT_EQ(key_of(held, kCaptureHotkey), c.capture) << c.taken.size() << " keys taken";
  }
  EXPECT_EQ(function_key_name(VK_F7), L"F7");
  EXPECT_EQ(function_key_name(VK_F24), L"F24");
  EXPECT_EQ(function_key_name(VK_ADD), L"");
}

}  // namespace
}  // namespace quillfen::shell
