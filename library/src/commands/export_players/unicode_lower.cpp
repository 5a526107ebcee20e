#include "library/src/commands/export_players/unicode_lower.h"

#include "library/src/commands/export_players/unicode_lower_tables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace quillfen::export_players {
namespace {

namespace tables = unicode_tables;

constexpr std::uint32_t kCapitalSigma = 0x3A3;
constexpr std::uint32_t kSmallSigma = 0x3C3;
constexpr std::uint32_t kFinalSigma = 0x3C2;
// Above U+10FFFF, so no decoded character can equal it.
constexpr std::uint32_t kInvalid = 0xFFFFFFFF;  // marks a byte copied unchanged

// The table must be sorted by `first`, with ranges that do not overlap and an inclusive `last`.
// upper_bound finds the first range starting after `cp`, so the one before it is the only
// candidate; if there is none, `cp` lies below the whole table.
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
  // A run can cover every stride-th code point only: with stride 2 and first 0x100, 0x102 is
  // mapped but 0x101 is returned as it is.
  if (run == nullptr || (cp - run->first) % run->stride != 0) return cp;
  // `delta` can be negative, so the sum is made in a signed 64-bit type.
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
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; 0 marks a byte that cannot start a character, such as a
    // stray continuation byte.
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3
                                    : (b0 >> 3) == 0x1E ? 4 : 0;
    std::uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool ok = len != 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      ok = (b & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Over-long forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) {
      units.push_back({cp, 0});
      i += len;
    } else {
      units.push_back({kInvalid, b0});
      // Only one byte is skipped, so decoding resumes at the very next one. C0 80 is over-long and
      // becomes two invalid units, not one.
      ++i;
    }
  }
  return units;
}

// Expects a valid code point and does no checking; decode has already ruled out bad values. For
// example, 0x307 becomes CC 87.
void encode(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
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
  // Nothing but ignorable characters follows, so the sigma ends the word.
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
      encode(out, 'i');
      encode(out, 0x307);
    } else if (cp == kCapitalSigma) {
      encode(out, is_final_sigma(units, i) ? kFinalSigma : kSmallSigma);
    } else {
      encode(out, simple_lower(cp));
    }
  }
  return out;
}

}  // namespace quillfen::export_players
