#include "app/shell/single_instance_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

namespace quillfen::shell {
namespace {

// The claim on a thread of its own, as another copy's main thread holds it.
// ExitThread ends that thread without releasing, as a crash would.
DWORD WINAPI claim_and_hold(void* parameter) {
  auto* hold = static_cast<HANDLE*>(parameter);
  OneCopyClaim claim = claim_one_copy();
  if (!claim.ownership.owned()) return 2;
  ::SetEvent(hold[0]);
  ::WaitForSingleObject(hold[1], INFINITE);
  if (hold[2] != nullptr) ::ExitThread(3);  // ends owning it, no destructor runs
  return 0;
}

// hold[0]: set once the claim is held; hold[1]: set to end the thread; hold[2]: not
// null to end it as a crash would.
struct Holder {
  explicit Holder(bool crash)
      : held(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        finish(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        events{held.get(), finish.get(), crash ? held.get() : nullptr},
        thread(::CreateThread(nullptr, 0, claim_and_hold, events, 0, nullptr)) {
    ::WaitForSingleObject(held.get(), 5000);
  }
  DWORD end() {
    ::SetEvent(finish.get());
    ::WaitForSingleObject(thread.get(), 5000);
    DWORD code = 0;
    ::GetExitCodeThread(thread.get(), &code);
    return code;
  }
  UniqueHandle held;
  UniqueHandle finish;
  HANDLE events[3];
  UniqueHandle thread;
};

// While a copy holds the claim no other gets it, and it passes on when that copy
// ends, whether it released the claim or died holding it.
TEST(OneCopy, TheClaimIsHeldByOneAndPassesOnHoweverItsHolderEnds) {
  for (bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "the holder dies holding it" : "the holder releases it");
    Holder holder(crash);
    {
      const OneCopyClaim second = claim_one_copy();
      EXPECT_TRUE(second.another_runs);
      EXPECT_FALSE(second.ownership.owned());
    }
    EXPECT_EQ(holder.end(), crash ? 3u : 0u);
    const OneCopyClaim next = claim_one_copy();
    EXPECT_FALSE(next.another_runs);
    EXPECT_TRUE(next.ownership.owned());
  }
}

}  // namespace
}  // namespace quillfen::shell
