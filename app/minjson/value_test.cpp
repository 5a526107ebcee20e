/*
 * Checks the value type's promises by building small trees with set and reading them back through
 * the find helpers. The tests cover kind numbering, independence of copies, the state after a
 * move, lookups of the wrong kind, and equality. Assigning a value from its own child gets special
 * attention, because the assignment destroys the tree the child lives in.
 */
#include <gtest/gtest.h>

#include <utility>

#include "app/minjson/minjson.h"

namespace minjson {
namespace {

TEST(MinjsonValue, KindsKeepTheirFixedIndex) {
  EXPECT_EQ(Value().kind(), Kind::null);
  EXPECT_EQ(static_cast<int>(Value(true).kind()), 1);
  EXPECT_EQ(static_cast<int>(Value(1.5).kind()), 2);
  EXPECT_EQ(static_cast<int>(Value("s").kind()), 3);
  EXPECT_EQ(static_cast<int>(Value(Object{}).kind()), 4);
  EXPECT_EQ(static_cast<int>(Value(Array{}).kind()), 5);
}

TEST(MinjsonValue, CopiesAreDeepAndMovesLeaveNull) {
  Value a;
  // set returns the stored member, so the second call writes into "inner" and not into the root.
  a.set("inner", Value(Object{})).set("n", Value(1));
  Value b = a;
  b.find("inner")->set("n", Value(2));
  // Still 1: the write through `b` went to its own copy of the nested map.
  EXPECT_EQ(a.find("inner")->find_number("n"), 1.0);
  EXPECT_EQ(b.find("inner")->find_number("n"), 2.0);

  Value c = std::move(b);
  EXPECT_TRUE(b.is_null());  // NOLINT(bugprone-use-after-move): the contract says null
  EXPECT_EQ(c.find("inner")->find_number("n"), 2.0);

  // Assigning a child to its own parent must not read freed memory.
  c = *c.find("inner");
  // `c` has become the former inner object, so "n" is now found at the top.
  EXPECT_EQ(c.find_number("n"), 2.0);
  Value d = a;
  // The move counterpart of the case above; `d` was copied from `a`, where "n" is still 1.
  d = std::move(*d.find("inner"));
  EXPECT_EQ(d.find_number("n"), 1.0);
}

TEST(MinjsonValue, TypedLookupTreatsWrongKindsAsAbsent) {
  Value v;
  v.set("lang", Value(3));
  v.set("name", Value("x"));
  EXPECT_EQ(v.find_string("lang"), nullptr);
  EXPECT_EQ(v.find_number("name"), std::nullopt);
  EXPECT_EQ(v.find_bool("missing"), std::nullopt);
  EXPECT_EQ(v.find_object("name"), nullptr);
  EXPECT_EQ(v.find_array("name"), nullptr);
  // Lookup on something other than an object gives null instead of tripping an assert.
  EXPECT_EQ(Value(Array{}).find("lang"), nullptr);
  EXPECT_EQ(Value("s").find_string("lang"), nullptr);
}

TEST(MinjsonValue, SetReplacesAndTurnsANonObjectIntoAnObject) {
  Value v(Array{Value(1)});
  v.set("a", Value(1));
  ASSERT_TRUE(v.is_object());
  v.set("a", Value("two"));
  EXPECT_EQ(v.as_object().size(), 1u);
  EXPECT_EQ(*v.find_string("a"), "two");
}

TEST(MinjsonValue, EqualityIsStructural) {
  Value a, b;
  a.set("x", Value(Array{Value(1), Value("s")}));
  a.set("y", Value());
  // Inserted in the opposite order to `a`, which must not affect equality.
  b.set("y", Value());
  b.set("x", Value(Array{Value(1), Value("s")}));
  EXPECT_EQ(a, b);
  // A null member and a false member are different, even under the same name.
  b.set("y", Value(false));
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(Value(0) == Value(false));
  EXPECT_FALSE(Value(Array{Value(1)}) == Value(Array{Value(1), Value(1)}));
}

}  // namespace
}  // namespace minjson
