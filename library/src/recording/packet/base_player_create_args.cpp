/*
 * Decodes a pickle and copies two members out of it: battle categories by account, and a list of
 * account ids. read_document finds the members by key in a dict or by position in a sequence, then
 * hands each to its own reader. Problems are collected rather than returned at once, so one bad
 * entry does not stop the rest from being read. Of the two entry points, one keeps partial results
 * and the other discards them.
 */
#include "library/src/recording/packet/base_player_create_args.h"

#include <new>
#include <string_view>
#include <utility>

#include "library/src/recording/packet/pickle.h"

namespace quillfen::recording::packet {
namespace {

using pickle::Document;
using pickle::Kind;
using pickle::Value;

constexpr std::string_view kCategoriesKey = "playersBattleCategoriesIds";
constexpr std::string_view kAccountsKey = "accountDatabaseIds";
// Positions count from zero. A nine-member sequence still reaches index 8, so its accounts are
// read although the length is reported as a problem.
constexpr std::size_t kMemberCount = 10;
constexpr std::size_t kCategoriesMember = 0;
constexpr std::size_t kAccountsMember = 8;

// Keeps the first problem met; the walk goes on after it to read what it can.
class Problems {
 public:
  // Later problems are dropped, so the order of the checks decides which message the caller sees:
  // sequence length, then categories, then accounts.
  void add(std::string problem) {
    if (!first_) first_ = std::move(problem);
  }
  std::optional<std::string> take() { return std::move(first_); }

 private:
  std::optional<std::string> first_;
};

std::optional<std::uint64_t> account_id(const Value& v, Problems& problems) {
  if (v.kind != Kind::integer || !v.integer.fits_unsigned()) {
    problems.add("account id is not an integer of 0 to 2^64-1");
    return std::nullopt;
  }
  return v.integer.magnitude;
}

// Reports no problem, unlike account_id: a pair or the integer 256 gives an empty category and the
// entry is kept.
std::optional<std::uint8_t> category(const Value& v) {
  if (v.kind != Kind::integer || !v.integer.fits_unsigned() || v.integer.magnitude > 255) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(v.integer.magnitude);
}

void read_categories(const Document& doc, const Value& v, BasePlayerCreateArgs& out,
                     Problems& problems) {
  if (v.kind == Kind::none) return;
  if (v.kind != Kind::dict) return problems.add(std::string(kCategoriesKey) + " is not a dict");
  const auto& items = doc.items_of(v);
  // The vector is created before any entry is read, so an empty dict gives a present but empty
  // list, distinct from the absent one None gives.
  auto& entries = out.players_battle_categories_ids.emplace();
  entries.reserve(items.size() / 2);
  // Keys and values alternate in one flat list, so four items are two entries. Entries are
  // appended as they come, and repeated account ids are not merged.
  for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
    if (const auto id = account_id(items[k], problems)) {
      entries.push_back({*id, category(items[k + 1])});
    }
  }
}

void read_accounts(const Document& doc, const Value& v, BasePlayerCreateArgs& out,
                   Problems& problems) {
  if (v.kind == Kind::none) return;
  if (v.kind != Kind::list && v.kind != Kind::tuple) {
    return problems.add(std::string(kAccountsKey) + " is not a list");
  }
  auto& ids = out.account_database_ids.emplace();
  ids.reserve(doc.items_of(v).size());
  for (const Value& item : doc.items_of(v)) {
    if (const auto id = account_id(item, problems)) ids.push_back(*id);
  }
}

void read_document(const Document& doc, BasePlayerCreateArgs& out, Problems& problems) {
  const Value& root = doc.root;
  // These point into the decoded document and stay null for a member that is missing, which is no
  // problem in the dict form.
  const Value* cats = nullptr;
  const Value* accs = nullptr;
  if (root.kind == Kind::dict) {
    const auto& items = doc.items_of(root);
    // A key set twice keeps its last value, as in a Python dict.
    for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
      const Value& key = items[k];
      // Keys of other kinds are skipped without a problem, because unrelated members may have any
      // shape.
      if (key.kind != Kind::text && key.kind != Kind::bytes) continue;
      const std::string_view name = doc.string_of(key);
      if (name == kCategoriesKey) cats = &items[k + 1];
      if (name == kAccountsKey) accs = &items[k + 1];
    }
  } else if (root.kind == Kind::tuple || root.kind == Kind::list) {
    const auto& members = doc.items_of(root);
    if (members.size() < kMemberCount) {
      problems.add("argument sequence has " + std::to_string(members.size()) +
                   " members, fewer than ten");
    }
    if (members.size() > kCategoriesMember) cats = &members[kCategoriesMember];
    if (members.size() > kAccountsMember) accs = &members[kAccountsMember];
  } else {
    return problems.add("arguments are neither a dict nor a sequence");
  }
  if (cats != nullptr) read_categories(doc, *cats, out, problems);
  if (accs != nullptr) read_accounts(doc, *accs, out, problems);
}

}  // namespace

std::optional<std::string> read_base_player_create_args(std::span<const std::byte> data,
                                                        BasePlayerCreateArgs& out) {
  try {
    auto doc = pickle::decode(data);
    if (!doc) return "pickle: " + doc.error();
    // Declared after the decoding check: a pickle that does not decode returns early and leaves
    // the output as the caller passed it.
    Problems problems;
    read_document(doc.value(), out, problems);
    return problems.take();
  } catch (const std::bad_alloc&) {
    return "out of memory while reading the arguments";
  }
}

Result<BasePlayerCreateArgs> decode_base_player_create_args(std::span<const std::byte> data) {
  BasePlayerCreateArgs out;
  // Entries already read into the local result are dropped here; a caller that wants them uses
  // read_base_player_create_args.
  if (auto problem = read_base_player_create_args(data, out)) return fail(std::move(*problem));
  return out;
}

}  // namespace quillfen::recording::packet
