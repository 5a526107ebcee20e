/*
 * Checks that an owner closes its resource once: integers log each close in a shared vector, and
 * on Windows real GDI and kernel handles are probed through the system.
 */
#include "common/owners.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillfen {
namespace {

std::vector<int> closed;

struct CountingTraits {
  using type = int;
  static int invalid() noexcept { return -1; }
  static void close(int v) noexcept { closed.push_back(v); }
};
using Owner = UniqueResource<CountingTraits>;

TEST(UniqueResource, ReleasesExactlyOnceAcrossMovesResetsAndRelease) {
  // The vector outlives the test, so entries from an earlier run in the same process would break
  // the exact comparisons.
  closed.clear();
  {
    Owner a(1);
    Owner b(std::move(a));
    EXPECT_FALSE(a.valid());
    Owner c(2);
    c = std::move(b);  // 2 is released, 1 moves into c
    EXPECT_EQ(closed, std::vector<int>({2}));
    c.reset(3);  // 1 is released
    Owner d(4);
    EXPECT_EQ(d.release(), 4);  // ownership given up: never released by us
    Owner empty;
    EXPECT_FALSE(empty);
  }
  // At the end of the block only c still owns a value, so its 3 is appended; neither 4 nor the
  // invalid -1 appears.
  EXPECT_EQ(closed, std::vector<int>({2, 1, 3}));
}

#ifdef _WIN32
TEST(Win32Owners, GdiObjectsAndKernelHandlesAreReleased) {
  UniqueBrush brush(::CreateSolidBrush(RGB(1, 2, 3)));
  ASSERT_TRUE(brush);
  HBRUSH raw = brush.get();
  brush.reset();
  // A deleted GDI object is no longer known to GetObjectType.
  EXPECT_EQ(::GetObjectType(raw), 0u);

  UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(event);
  HANDLE copy = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), event.get(), ::GetCurrentProcess(), &copy,
                                0, FALSE, DUPLICATE_SAME_ACCESS));
  // Both handles name one event, so setting it through this one must wake a wait on the other.
  UniqueHandle second(copy);
  ::SetEvent(second.get());
  EXPECT_EQ(::WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
}
#endif

}  // namespace
}  // namespace quillfen
