// Any input must parse or fail cleanly; whatever parses must survive a write in
// either layout and a new parse. Numbers may move by the writers' six-decimal
// rounding, so the first round trip compares them with a tolerance, and a second
// round trip must then reproduce the value exactly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/minjson/minjson.h"

namespace {

bool close_enough(double a, double b) {
  return std::fabs(a - b) <= 1e-6 + std::fabs(a) * 1e-15;
}

bool similar(const minjson::Value& a, const minjson::Value& b) {
  using minjson::Kind;
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::number:
      return close_enough(a.as_number(), b.as_number());
    case Kind::object: {
      if (a.as_object().size() != b.as_object().size()) return false;
      for (const auto& [name, member] : a.as_object()) {
        const minjson::Value* other = b.find(name);
        if (!other || !similar(member, *other)) return false;
      }
      return true;
    }
    case Kind::array: {
      const auto& x = a.as_array();
      const auto& y = b.as_array();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!similar(x[i], y[i])) return false;
      }
      return true;
    }
    default:
      return a == b;
  }
}

using Dump = void (*)(const minjson::Value&, std::string&, int);

void check_round_trip(const minjson::Value& original, Dump dump) {
  std::string first_text;
  dump(original, first_text, 0);
  std::optional<minjson::Value> first = minjson::parse(first_text);
  if (!first || !similar(original, *first)) std::abort();
  std::string second_text;
  dump(*first, second_text, 0);
  std::optional<minjson::Value> second = minjson::parse(second_text);
  if (!second || !(*second == *first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<minjson::Value> value = minjson::parse(bytes);
  if (!value) return 0;
  check_round_trip(*value, &minjson::dump_settings);
  check_round_trip(*value, &minjson::dump_document);
  return 0;
}
