// A self-contained decoder of Python pickles (protocols 0 to 5) into plain values.
//
// It builds data only: a global reference (GLOBAL, STACK_GLOBAL) becomes an opaque
// name, and anything "called" with it (REDUCE, NEWOBJ, NEWOBJ_EX, INST, OBJ, BUILD)
// becomes an opaque object. Nothing is ever looked up, imported or called. The one
// exception is how CPython writes bytes in protocols 0 to 2: `_codecs.encode(text,
// "latin1")` and `__builtin__.bytes()` are recognised by name and turned into bytes.
// Persistent ids, extension codes and out-of-band buffers are refused.
//
// Values live in one Document: containers are shared through the memo exactly as in
// Python (a list memoised and then appended to is one list), and may even contain
// themselves, so walk them with a depth limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/src/recording/result.h"

namespace quillfen::recording::packet::pickle {

enum class Kind : std::uint8_t {
  none,
  boolean,
  integer,
  floating,
  text,    // str: UTF-8 (lone surrogates allowed, as Python writes them)
  bytes,   // bytes, bytearray, and Python 2 byte strings
  tuple,
  list,
  dict,    // items alternate key, value in insertion order
  set,     // set and frozenset
  global,  // a reference to module.name, never resolved
  object,  // an instance built from a global; its contents are not kept
};

// An integer of any size. Magnitudes of 2^64 and beyond are only marked as too big.
struct Integer {
  bool negative = false;
  bool too_big = false;
  std::uint64_t magnitude = 0;

  // The value when it is 0 to 2^64-1.
  bool fits_unsigned() const noexcept { return !too_big && (!negative || magnitude == 0); }
};

struct Value {
  Kind kind = Kind::none;
  bool boolean = false;
  Integer integer;
  double floating = 0;
  // text, bytes, global ("module\nname"): index into Document::strings;
  // tuple, list, dict, set: index into Document::containers.
  std::uint32_t index = 0;
};

struct Document {
  std::vector<std::string> strings;
  std::vector<std::vector<Value>> containers;
  Value root;

  std::string_view string_of(const Value& v) const { return strings[v.index]; }
  const std::vector<Value>& items_of(const Value& v) const { return containers[v.index]; }
};

struct Limits {
  std::size_t max_stack = 1 << 17;   // values on the stack at once
  std::size_t max_memo = 1 << 17;    // memo entries
  std::size_t max_marks = 100;       // open MARKs, i.e. nesting of built containers
};

// Decodes exactly one pickle that fills `data` completely (bytes after STOP are an
// error). Any opcode outside the supported set, any malformed argument, running out
// of data, or exceeding a limit is a clean failure. Never throws.
Result<Document> decode(std::span<const std::byte> data, const Limits& limits = {});

}  // namespace quillfen::recording::packet::pickle
