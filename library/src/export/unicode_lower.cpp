/*
 * Lower-cases UTF-8 text by Unicode's full mapping. The whole text is decoded into units first,
 * because the form of a sigma depends on the characters on both sides of it. Each unit is then
 * written back, through a special case or the run table, and undecodable bytes come out unchanged.
 */
#include "library/src/export/unicode_lower.h"

#include "library/src/export/unicode_lower_tables.h"

#include "common/utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace quillfen::exporting {
namespace {

namespace tables = unicode_tables;

constexpr std::uint32_t kCapitalSigma = 0x3A3;
constexpr std::uint32_t kSmallSigma = 0x3C3;
constexpr std::uint32_t kFinalSigma = 0x3C2;
// Lies above 0x10FFFF, the last code point, so no decoded character can be mistaken for it.
constexpr std::uint32_t kInvalid = 0xFFFFFFFF;  // marks a byte copied unchanged

// Needs a table sorted by first, with ranges that do not overlap. The entry before the first one
// starting after cp is then the only candidate, and a cp past its last falls in a gap.
template <typename Entry, std::size_t N>
const Entry* find_entry(const Entry (&table)[N], std::uint32_t cp) {
  const Entry* it = std::upper_bound(std::begin(table), std::end(table), cp,
                                     [](std::uint32_t v, const Entry& e) { return v < e.first; });
  if (it == std::begin(table)) return nullptr;
  --it;
  return cp <= it->last ? it : nullptr;
}

bool is_cased(std::uint32_t cp) { return find_entry(tables::kCased, cp) != nullptr; }
bool is_case_ignorable(std::uint32_t cp) {
  return find_entry(tables::kCaseIgnorable, cp) != nullptr;
}

std::uint32_t simple_lower(std::uint32_t cp) {
  const tables::LowerRun* run = find_entry(tables::kLowerRuns, cp);
  // Only every stride-th code point of a run maps: with first 0x100 and stride 2, 0x102 is shifted
  // and 0x101 stays.
  if (run == nullptr || (cp - run->first) % run->stride != 0) return cp;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(cp) + run->delta);
}

// One code point (or one undecodable byte, as kInvalid) per element, remembering
// the byte so that invalid input passes through.
struct Unit {
  std::uint32_t cp;
  unsigned char byte;
};

std::vector<Unit> decode(std::string_view s) {
  std::vector<Unit> units;
  units.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unicode::Utf8Read read = unicode::read_utf8(s, i, unicode::IllFormed::byte_by_byte);
    if (read.well_formed) {
      units.push_back({read.code_point, 0});
    } else {
      units.push_back({kInvalid, static_cast<unsigned char>(s[i])});
    }
    i += read.length;
  }
  return units;
}

// Unicode's Final_Sigma condition: a cased letter comes before (skipping
// case-ignorable characters) and no cased letter comes after (likewise).
bool is_final_sigma(const std::vector<Unit>& units, std::size_t at) {
  std::size_t j = at;
  std::optional<std::uint32_t> before;
  while (j > 0) {
    --j;
    if (!is_case_ignorable(units[j].cp)) {
      before = units[j].cp;
      break;
    }
  }
  // A sigma with no cased letter before it, such as one standing alone, takes the ordinary small
  // form.
  if (!before || !is_cased(*before)) return false;
  for (std::size_t k = at + 1; k < units.size(); ++k) {
    if (!is_case_ignorable(units[k].cp)) return !is_cased(units[k].cp);
  }
  return true;
}

}  // namespace

std::string to_lower_full(std::string_view utf8) {
  const std::vector<Unit> units = decode(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t cp = units[i].cp;
    if (cp == kInvalid) {
      out.push_back(static_cast<char>(units[i].byte));
    } else if (cp == 0x130) {  // capital I with dot above: i and a combining dot
      // Two bytes become three here, so the output can outgrow the reserved size, which is only a
      // starting capacity.
      unicode::append_utf8('i', out);
      unicode::append_utf8(0x307, out);
    } else if (cp == kCapitalSigma) {
      unicode::append_utf8(is_final_sigma(units, i) ? kFinalSigma : kSmallSigma, out);
    } else {
      unicode::append_utf8(simple_lower(cp), out);
    }
  }
  return out;
}

}  // namespace quillfen::exporting
