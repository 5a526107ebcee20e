/*
 * Exercises the reader through its two entry points: whole texts go through parse, and the last
 * test steps a Cursor through read_value by hand. Tables of inputs pin what is accepted and what
 * is refused, comparing complete trees with Value's deep equality. Further tests cover duplicate
 * names, nesting, the process locale and the depth limit. The locale test changes process-wide
 * state, so it has to put the old setting back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "app/minjson/minjson.h"

namespace minjson {
namespace {

// EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning void. A
// failed parse is reported here and yields a null value.
Value parsed(std::string_view text) {
  std::optional<Value> v = parse(text);
  EXPECT_TRUE(v.has_value()) << "did not parse: " << text;
  return v ? *v : Value();
}

struct Accepted {
  const char* text;
  Value expected;
};

TEST(MinjsonParse, AcceptsTheLenientForms) {
  Object one_member;
  one_member.emplace("a", Value(1));
  // In the row expecting U+FFFD followed by A, the literal is split in two because a hex escape
  // would otherwise swallow the A as one more digit.
  const Accepted cases[] = {
      // Trailing text after the value is never examined.
      {"{\"a\": 1}   and some words", Value(one_member)},
      {" \t\r\n{}", Value(Object{})},
      {"[]", Value(Array{})},
      {"[ ]", Value(Array{})},
      // No exponent: at the top level the digits before it are the value.
      {"12e5", Value(12)},
      {"-12", Value(-12)},
      {"+3", Value(3)},
      {"007", Value(7)},
      {"5.", Value(5)},
      {".5", Value(0.5)},
      {"-.25", Value(-0.25)},
      // Literals are matched by their bytes alone.
      {"truex", Value(true)},
      {"falsey", Value(false)},
      {"nullify", Value()},
      {"\"a\\/b\\\"c\\\\d\"", Value("a/b\"c\\d")},
      {"\"\\b\\f\\n\\r\\t\"", Value("\b\f\n\r\t")},
      {"\"\\q\"", Value("q")},  // an unknown escape stands for its byte
      {"\"\\u0041\\u00e9\\u00E9\"", Value("A\xC3\xA9\xC3\xA9")},
      {"\"\\u0416\\u20ac\"", Value("\xD0\x96\xE2\x82\xAC")},
      {"\"\\ud83d\\ude00\"", Value("\xF0\x9F\x98\x80")},  // surrogate pair
      // A lone surrogate has no UTF-8 form; it becomes U+FFFD.
      {"\"\\ud83dx\"", Value("\xEF\xBF\xBDx")},
      {"\"\\ude00\"", Value("\xEF\xBF\xBD")},
      {"\"\\ud83d\\u0041\"", Value("\xEF\xBF\xBD" "A")},
      // Raw control bytes and high bytes are kept as they are.
      {"\"\x01\t\xFF\"", Value("\x01\t\xFF")},
      {"\"\xD0\x9F\"", Value("\xD0\x9F")},
  };
  for (const Accepted& c : cases) {
    EXPECT_EQ(parsed(c.text), c.expected) << c.text;
  }
}

TEST(MinjsonParse, RejectsMalformedInput) {
  // "[12e5]" fails although a bare "12e5" gives 12: reading stops at the 'e', and inside an array
  // only a comma or the closing bracket may follow an element.
  const char* const cases[] = {
      "",       "   ",       "-",          "+",          ".",        "-.",
      "tru",    "fals",      "nul",        "x",          "[1,]",     "{\"a\":1,}",
      "[1 2]",  "{\"a\" 1}", "{a:1}",      "{\"a\":}",   "[",        "{",
      "[1",     "{\"a\":1",  "\"abc",      "\"abc\\",    "\"\\u12\"", "\"\\u12g4\"",
      "[12e5]", "{\"a\":1e3}", "[1,,2]",
  };
  for (const char* text : cases) {
    EXPECT_FALSE(parse(text).has_value()) << text;
  }
  // Beyond the range of a double.
  EXPECT_FALSE(parse("1" + std::string(400, '0')).has_value());
  // A number out of range inside a container fails the whole document, not just that element.
  EXPECT_FALSE(parse("[-1" + std::string(400, '0') + "]").has_value());
}

TEST(MinjsonParse, FirstOccurrenceOfAMemberWins) {
  Value v = parsed(R"({"lang": "ru", "lang": "en", "x": {"k": 1, "k": 2}})");
  ASSERT_NE(v.find_string("lang"), nullptr);
  EXPECT_EQ(*v.find_string("lang"), "ru");
  EXPECT_EQ(v.find("x")->find_number("k"), 1.0);
  // Two, not three: the second "lang" adds no member.
  EXPECT_EQ(v.as_object().size(), 2u);
}

TEST(MinjsonParse, ReadsNestedDocuments) {
  Value v = parsed(R"([{"name": "a", "ids": [1, 2.5, -3], "ok": true, "none": null}])");
  ASSERT_TRUE(v.is_array());
  ASSERT_EQ(v.as_array().size(), 1u);
  const Value& player = v.as_array()[0];
  EXPECT_EQ(*player.find_string("name"), "a");
  // The parentheses keep the commas inside the braces from being taken as macro argument
  // separators.
  EXPECT_EQ(*player.find_array("ids"), (Array{Value(1), Value(2.5), Value(-3)}));
  EXPECT_EQ(player.find_bool("ok"), true);
  EXPECT_TRUE(player.find("none")->is_null());
}

TEST(MinjsonParse, NumbersIgnoreTheLocale) {
  // A locale whose decimal point is a comma must not change what "0.85" means.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, since a later setlocale call may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  // Locale names differ between platforms, so the second is tried only when the first is refused.
  // If both are, the locale stays unchanged and the checks still run.
  bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "German");
  EXPECT_EQ(parsed("0.85"), Value(0.85));
  std::string out;
  dump_settings(Value(0.85), out, 0);
  EXPECT_EQ(out, "0.850000");
  // Reached even when a check above fails, because those are EXPECTs; otherwise later tests would
  // inherit the comma locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked with the C locale";
}

TEST(MinjsonParse, DeepNestingFailsInsteadOfOverflowingTheStack) {
  // With a limit of 256, 256 nested arrays parse and 257 do not.
  std::string at_limit = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  EXPECT_TRUE(parse(at_limit).has_value());
  std::string past_limit = std::string(kMaxDepth + 1, '[') + std::string(kMaxDepth + 1, ']');
  EXPECT_FALSE(parse(past_limit).has_value());
  std::string huge(1'000'000, '[');
  EXPECT_FALSE(parse(huge).has_value());
  std::string objects;
  // Objects recurse through their member values, so they need their own check besides the arrays.
  for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(parse(objects).has_value());
}

TEST(MinjsonParse, CursorStopsRightAfterTheValue) {
  Cursor c{"  true, 12e3", 0};
  Value v;
  ASSERT_TRUE(read_value(c, v));
  // Two spaces and four letters: the cursor rests on the comma, which belongs to no value.
  EXPECT_EQ(c.pos, 6u);
  // Steps over the comma and the space by hand, to the '1' of "12e3".
  c.pos = 8;
  ASSERT_TRUE(read_value(c, v));
  EXPECT_EQ(v, Value(12));
  EXPECT_EQ(c.bytes.substr(c.pos), "e3");
}

}  // namespace
}  // namespace minjson
