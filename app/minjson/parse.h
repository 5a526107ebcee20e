// The lenient JSON reader.
//
// Contract: reads exactly one value starting at the first byte (after leading
// whitespace) and ignores whatever follows it. Returns nothing on any failure
// anywhere in that value; never throws, never returns a partial value. Input
// nested deeper than kMaxDepth containers fails instead of exhausting the stack.
//
// Leniencies the program's files rely on: the first of two members with the same
// name wins; numbers may carry a leading '+', leading zeros, a leading or trailing
// point and have no exponent (reading stops before 'e'); true/false/null are
// matched by their bytes alone; an unknown escape stands for the escaped byte;
// raw control bytes inside strings are kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/minjson/value.h"

namespace minjson {

inline constexpr int kMaxDepth = 256;

// A read position in a caller-owned byte view; the input is never copied.
struct Cursor {
  std::string_view bytes;
  std::size_t pos = 0;
};

// Reads one value at the cursor into `out`, advancing the cursor past it.
// `depth` counts the containers already open around this value.
[[nodiscard]] bool read_value(Cursor& cursor, Value& out, int depth = 0);

[[nodiscard]] std::optional<Value> parse(std::string_view bytes);

}  // namespace minjson
