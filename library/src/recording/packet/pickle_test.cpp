/*
 * Feeds hand-written pickles to decode and checks the Document that comes back, or that an error
 * does. Each test spells its opcodes out byte by byte, so one case exercises one opcode or one
 * edge of it. The table-driven tests name the running case through SCOPED_TRACE, so a failure
 * inside the loop shows which pickle caused it. Checks go from the result to the root's kind and
 * only then to its contents, because the meaning of a Value's index depends on its kind.
 */
#include "library/src/recording/packet/pickle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quillfen::recording::packet::pickle {
namespace {

using namespace std::string_literals;

// Pickles holding zero bytes must come in through the s suffix or bin(), because a plain literal
// turned into std::string ends at its first zero.
Result<Document> decode_text(const std::string& s, const Limits& limits = {}) {
  return decode(std::as_bytes(std::span<const char>(s.data(), s.size())), limits);
}

// Taking ints lets bytes above 0x7f be listed without narrowing errors, and avoids hex escapes
// that swallow a following hex digit.
std::string bin(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(Pickle, Integers) {
  struct Case {
    const char* what;
    std::string pickle;
    bool negative;
    bool too_big;
    std::uint64_t magnitude;
  };
  // LONG1 and LONG4 carry a length, then little-endian two's complement. Bytes 00 ff are 0xff00,
  // which is -256, hence negative with magnitude 256. 2^63 needs a ninth byte of 0, since its
  // eighth byte, 0x80, would otherwise make it negative. From 2^64 up only too_big is set and the
  // magnitude stays 0.
  const Case cases[] = {
      {"BININT1", "K\xff.", false, false, 255},
      {"BININT2", "M\x01\x02.", false, false, 0x0201},
      {"BININT negative", "J\xfe\xff\xff\xff.", true, false, 2},
      {"LONG1 zero length", bin({0x8a, 0, '.'}), false, false, 0},
      {"LONG1 2^63", bin({0x8a, 9, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, '.'}), false, false, 1ULL << 63},
      {"LONG1 -2^64", bin({0x8a, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, '.'}), true, true, 0},
      {"LONG1 -256", bin({0x8a, 2, 0, 0xff, '.'}), true, false, 256},
      {"LONG4 2^64 - 1", bin({0x8b, 9, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, '.'}),
       false, false, ~0ULL},
      {"INT text", "I-42\n.", true, false, 42},
      {"LONG text", "L18446744073709551615L\n.", false, false, ~0ULL},
      {"LONG text too big", "L18446744073709551616L\n.", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = decode_text(c.pickle);
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(doc->root.kind, Kind::integer);
    EXPECT_EQ(doc->root.integer.negative, c.negative);
    EXPECT_EQ(doc->root.integer.too_big, c.too_big);
    EXPECT_EQ(doc->root.integer.magnitude, c.magnitude);
  }
}

TEST(Pickle, ScalarsAndStrings) {
  // ASSERT_TRUE returns void and cannot be used in a lambda that yields a value, so a failed
  // decode is recorded with EXPECT_TRUE and an empty Document keeps the later checks running.
  auto root = [](const std::string& p) {
    auto doc = decode_text(p);
    EXPECT_TRUE(doc) << doc.error();
    return doc ? doc.value() : Document{};
  };
  EXPECT_EQ(root("I01\n.").root.kind, Kind::boolean);
  EXPECT_TRUE(root("I01\n.").root.boolean);
  EXPECT_FALSE(root("\x89.").root.boolean);
  EXPECT_EQ(root("N.").root.kind, Kind::none);
  EXPECT_EQ(root("F-1.25\n.").root.floating, -1.25);
  // BINFLOAT is a big-endian double: in 0x3ff8000000000000 the exponent field 0x3ff means 2^0 and
  // the top fraction bit adds 0.5.
  EXPECT_EQ(root("G\x3f\xf8\x00\x00\x00\x00\x00\x00."s).root.floating, 1.5);
  EXPECT_TRUE(std::isinf(root("Finf\n.").root.floating));

  struct Case {
    const char* what;
    std::string pickle;
    Kind kind;
    std::string value;
  };
  const Case cases[] = {
      {"STRING escapes", "S'a\\'b\\n\\x41\\101\\\\'\n.", Kind::bytes, "a'b\nAA\\"},
      {"STRING in double quotes", "S\"it's\"\n.", Kind::bytes, "it's"},
      {"SHORT_BINSTRING", "U\x03" "abc.", Kind::bytes, "abc"},
      {"BINSTRING", "T\x02\x00\x00\x00hi."s, Kind::bytes, "hi"},
      {"SHORT_BINBYTES", "C\x02\x00\xff."s, Kind::bytes, std::string("\x00\xff", 2)},
      {"BINBYTES8", bin({0x8e, 1, 0, 0, 0, 0, 0, 0, 0, 'z', '.'}), Kind::bytes, "z"},
      {"UNICODE raw escapes", "V\xe9\\u0416\\\\u0041\n.", Kind::text, "\xc3\xa9\xd0\x96\\\\u0041"},
      {"BINUNICODE", "X\x02\x00\x00\x00\xd0\x96."s, Kind::text, "\xd0\x96"},
      {"SHORT_BINUNICODE lone surrogate", bin({0x8c, 3, 0xed, 0xa0, 0x80, '.'}), Kind::text,
       "\xed\xa0\x80"},
      {"bytes written by CPython 3 in protocol 2",
       "c_codecs\nencode\nX\x04\x00\x00\x00\xc3\xbf\x00" "AX\x06\x00\x00\x00latin1\x86R."s, Kind::bytes,
       std::string("\xff\x00" "A", 3)},
      {"empty bytes in protocol 2", "c__builtin__\nbytes\n)R.", Kind::bytes, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Document doc = root(c.pickle);
    // This has to stop the test on a mismatch, as string_of may only be used when index refers to
    // strings.
    ASSERT_EQ(doc.root.kind, c.kind);
    EXPECT_EQ(doc.string_of(doc.root), c.value);
  }
}

TEST(Pickle, ContainersAndMemo) {
  // l = []; t = (l, l); l.append(1): both tuple members are the same list.
  auto doc = decode_text("\x80\x02]q\x00h\x00\x86q\x01h\x00K\x01" "a0h\x01."s);
  ASSERT_TRUE(doc) << doc.error();
  ASSERT_EQ(doc->root.kind, Kind::tuple);
  const auto& t = doc->items_of(doc->root);
  ASSERT_EQ(t.size(), 2u);
  // Equal indexes mean one shared container. The 1 is appended through memo entry 0 after the
  // tuple exists, so a list copied into the tuple would still be empty below.
  EXPECT_EQ(t[0].index, t[1].index);
  EXPECT_EQ(doc->items_of(t[0]).size(), 1u);

  // A list that contains itself decodes without looping.
  auto self = decode_text("]q\x00h\x00" "a."s);
  ASSERT_TRUE(self) << self.error();
  // Only indexes are compared, since following the items would never end.
  EXPECT_EQ(self->items_of(self->root)[0].index, self->root.index);

  // Dicts keep insertion order, sets and frozensets are collections too.
  auto dict = decode_text("(K\x01K\x02K\x03K\x04" "d.");
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->items_of(dict->root).size(), 4u);
  auto set = decode_text(bin({0x8f, '(', 'K', 1, 'K', 2, 0x90, '.'}));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->root.kind, Kind::set);
}

// Class instances are kept as opaque values; the global is a name and is never
// looked up, so a pickle that would run a command only yields an object.
TEST(Pickle, InstancesAreOpaque) {
  // In order, the objects come from REDUCE, NEWOBJ, NEWOBJ_EX, INST and OBJ; the second and fourth
  // then apply state with BUILD, which must leave the object on the stack.
  const std::string cases[] = {
      "cos\nsystem\n(S'echo owned'\ntR.",
      "\x80\x04\x8c\x08__main__\x8c\x05Thing\x93)\x81}b.",
      "\x80\x04\x8c\x01m\x8c\x01" "C\x93)}\x92.",
      "(i__main__\nOld\n(dS'a'\nI1\nsb.",
      "(c__main__\nOld\no.",
  };
  for (const auto& p : cases) {
    SCOPED_TRACE(p);
    auto doc = decode_text(p);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(doc->root.kind, Kind::object);
  }
}

TEST(Pickle, BadInputFailsCleanly) {
  struct Case {
    const char* what;
    std::string pickle;
  };
  // The length 2^64-1 would wrap if added to the read position, and the signed BINSTRING length ff
  // ff ff ff is -1. In the pop below a MARK, the 1 exists but lies under the open MARK, so APPEND
  // must not reach it.
  const Case cases[] = {
      {"empty", ""},
      {"no STOP", "K\x01"},
      {"bytes after STOP", "N.N"},
      {"STOP on an empty stack", "."},
      {"unknown opcode", "\xff."},
      {"persistent id", "P1\n."},
      {"extension code", bin({0x82, 1, '.'})},
      {"out-of-band buffer", bin({0x97, '.'})},
      {"protocol 6", bin({0x80, 6, 'N', '.'})},
      {"string longer than the data", "X\xff\xff\xff\x7f" "abc."},
      {"BINBYTES8 length 2^64-1", bin({0x8e, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, '.'})},
      {"negative BINSTRING length", "T\xff\xff\xff\xff."},
      {"invalid UTF-8 str", "X\x01\x00\x00\x00\xff."s},
      {"APPEND without a list", "K\x01K\x02" "a."},
      {"pop below a MARK", "K\x01(a."},
      {"TUPLE without MARK", "K\x01t."},
      {"DICT with an odd count", "(K\x01" "d."},
      {"memo entry missing", "h\x05."},
      {"unquoted STRING", "Sabc\n."},
      {"text line without end", "I12"},
      {"FLOAT garbage", "F1.5x\n."},
      {"frame past the end", bin({0x95, 100, 0, 0, 0, 0, 0, 0, 0, 'N', '.'})},
      {"STACK_GLOBAL of ints", "K\x01K\x02\x93."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = decode_text(c.pickle);
    EXPECT_FALSE(doc);
    if (!doc) {
      EXPECT_FALSE(doc.error().empty());
    }
  }
}

TEST(Pickle, Limits) {
  Limits small;
  small.max_stack = 4;
  small.max_memo = 2;
  small.max_marks = 3;
  // The closing parenthesis is EMPTY_TUPLE and closes no MARK, so this holds three open MARKs and
  // ends with exactly four values, both at their limits.
  EXPECT_TRUE(decode_text("((()))N.", small));
  EXPECT_FALSE(decode_text("((((N.", small));
  EXPECT_TRUE(decode_text("NNN\x85\x30N.", small));
  // The peak counts: five values exceed the limit of four even though the pops would bring the
  // stack back down.
  EXPECT_FALSE(decode_text("NNNNN00000N.", small));
  // Storing into entry 0 again adds no entry, so a full memo still accepts it.
  EXPECT_TRUE(decode_text("Nq\x00q\x01q\x00."s, small));
  EXPECT_FALSE(decode_text("Nq\x00q\x01q\x02."s, small));

  // The default nesting limit stops a deep chain of MARKs.
  EXPECT_FALSE(decode_text(std::string(1000, '(') + "N."));
}

}  // namespace
}  // namespace quillfen::recording::packet::pickle
