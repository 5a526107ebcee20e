/*
 * Pins the exact text of both JSON writers and then checks that what they write parses back to an
 * equal value. The helpers settings and document wrap the writers into functions that return the
 * text; as they share one signature, some tests loop over both. Where an object with two members
 * is compared as text, either order is accepted, because the iteration order is unspecified.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/minjson/minjson.h"

namespace minjson {
namespace {

std::string settings(const Value& v, int indent = 0) {
  std::string out;
  dump_settings(v, out, indent);
  return out;
}

std::string document(const Value& v, int indent = 0) {
  std::string out;
  dump_document(v, out, indent);
  return out;
}

// Relies on set turning a default Value, which is null, into an object.
Value object_of(std::string name, Value member) {
  Value v;
  v.set(std::move(name), std::move(member));
  return v;
}

TEST(MinjsonDump, NumbersInBothLayouts) {
  struct Case {
    double x;
    const char* settings;
    const char* document;
  };
  // The document column reaches whole numbers by two routes: 3.00000001 is within 0.0000001 of 3
  // and is rounded, while 100.0000002 is not, prints as 100.000000 and loses its zeros.
  // -0.00000001 keeps its sign in the settings layout but not in the document one.
  const Case cases[] = {
      {2, "2.000000", "2"},
      {2.25, "2.250000", "2.25"},
      {1, "1.000000", "1"},
      {0.85, "0.850000", "0.85"},
      {-40, "-40.000000", "-40"},
      {52.5, "52.500000", "52.5"},
      {0.1, "0.100000", "0.1"},
      {0.1234567, "0.123457", "0.123457"},
      {3.00000001, "3.000000", "3"},
      {-2.5, "-2.500000", "-2.5"},
      {0, "0.000000", "0"},
      {-0.00000001, "-0.000000", "0"},
      {100.0000002, "100.000000", "100"},
      {123456789012.0, "123456789012.000000", "123456789012"},
      {1e20, "100000000000000000000.000000", "100000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings(Value(c.x)), c.settings) << c.x;
    EXPECT_EQ(document(Value(c.x)), c.document) << c.x;
  }
  // No JSON form exists; "inf" would make the whole file unreadable.
  EXPECT_EQ(settings(Value(std::numeric_limits<double>::infinity())), "null");
  EXPECT_EQ(document(Value(std::numeric_limits<double>::quiet_NaN())), "null");
}

TEST(MinjsonDump, ScalarsAndStrings) {
  // Default arguments are not part of a function pointer's type, so the calls must pass the indent
  // explicitly.
  for (auto dump : {&settings, &document}) {
    EXPECT_EQ(dump(Value(), 0), "null");
    EXPECT_EQ(dump(Value(true), 0), "true");
    EXPECT_EQ(dump(Value(false), 0), "false");
    // The input holds 16 bytes. The quote, the backslash and the bytes below 0x20 are escaped; the
    // slash, 0x7F and the two UTF-8 bytes pass through unchanged.
    EXPECT_EQ(dump(Value(std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f\xD0\x96", 16)), 0),
              "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xD0\x96\"");
  }
}

TEST(MinjsonDump, SettingsLayout) {
  EXPECT_EQ(settings(Value(Object{})), "{\n\n}");
  // The indent applies to the closing brace only; the opening one goes wherever the output already
  // stands.
  EXPECT_EQ(settings(Value(Object{}), 4), "{\n\n    }");
  EXPECT_EQ(settings(Value(Array{})), "[]");

  Value positions = object_of("opacity", Value(0.85));
  Value config = object_of("overlay_positions", positions);
  EXPECT_EQ(settings(config),
            "{\n  \"overlay_positions\": {\n    \"opacity\": 0.850000\n  }\n}");

  config.set("lang", Value("en"));
  const std::string out = settings(config);
  // The positions of the two names tell which order the iteration took, and the expected text is
  // chosen to match.
  const bool lang_first = out.find("lang") < out.find("overlay_positions");
  EXPECT_EQ(out, lang_first
                     ? "{\n  \"lang\": \"en\",\n  \"overlay_positions\": {\n"
                       "    \"opacity\": 0.850000\n  }\n}"
                     : "{\n  \"overlay_positions\": {\n    \"opacity\": 0.850000\n  },\n"
                       "  \"lang\": \"en\"\n}");

  // Arrays stay on one line; an object inside one is written at the array's indent.
  Value list(Array{Value(1), Value("x"), object_of("k", Value(true))});
  EXPECT_EQ(settings(object_of("a", list)),
            "{\n  \"a\": [1.000000,\"x\",{\n    \"k\": true\n  }]\n}");
}

TEST(MinjsonDump, DocumentLayout) {
  EXPECT_EQ(document(Value(Object{})), "{\n}");
  EXPECT_EQ(document(Value(Array{})), "[\n]");
  EXPECT_EQ(document(Value(Array{}), 2), "[\n  ]");

  Value player = object_of("nickname", Value("p1"));
  Value players(Array{player, Value(Array{Value(1), Value(2.5)})});
  EXPECT_EQ(document(players),
            "[\n"
            "  {\n"
            "    \"nickname\": \"p1\"\n"
            "  },\n"
            "  [\n"
            "    1,\n"
            "    2.5\n"
            "  ]\n"
            "]");

  player.set("battles", Value(1200));
  const std::string out = document(player);
  const bool nick_first = out.find("nickname") < out.find("battles");
  EXPECT_EQ(out, nick_first ? "{\n  \"nickname\": \"p1\",\n  \"battles\": 1200\n}"
                            : "{\n  \"battles\": 1200,\n  \"nickname\": \"p1\"\n}");
}

TEST(MinjsonDump, WriteThenParseGivesTheSameValue) {
  Value original = object_of("s", Value("quote \" backslash \\ ctrl \x02 \xE2\x82\xAC"));
  // -7 and 0.5 are exact within six decimals, so the comparison can demand equality rather than a
  // tolerance.
  original.set("list", Value(Array{Value(), Value(false), Value(-7), Value(0.5), Value(Object{})}));
  original.set("nested", object_of("deeper", Value(Array{object_of("x", Value("y"))})));
  for (auto dump : {&settings, &document}) {
    std::optional<Value> back = parse(dump(original, 0));
    ASSERT_TRUE(back.has_value()) << dump(original, 0);
    EXPECT_EQ(*back, original) << dump(original, 0);
  }
}

}  // namespace
}  // namespace minjson
