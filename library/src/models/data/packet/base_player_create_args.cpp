/*
 * Unpickles the arguments and pulls out two members, the battle categories and the account ids.
 * The root decides the route: a dict is searched by key and a sequence is indexed by position, and
 * both end in from_members, which validates and copies the values. The first invalid value fails
 * the whole decode, while None or a missing key leaves that member's optional empty.
 */
#include "library/src/models/data/packet/base_player_create_args.h"

#include <new>
#include <string>
#include <string_view>

#include "library/src/models/data/packet/pickle.h"

namespace quillfen::data::packet {
namespace {

using pickle::Document;
using pickle::Kind;
using pickle::Value;

constexpr std::string_view kCategoriesKey = "playersBattleCategoriesIds";
constexpr std::string_view kAccountsKey = "accountDatabaseIds";
constexpr std::size_t kMemberCount = 10;
// These positions apply to the sequence form; the dict form goes by the key names above.
constexpr std::size_t kCategoriesMember = 0;
constexpr std::size_t kAccountsMember = 8;

// The magnitude is returned only after fits_unsigned() has ruled out values that do not fit, such
// as -1 or 2^64.
Result<std::uint64_t> account_id(const Value& v) {
  if (v.kind != Kind::integer || !v.integer.fits_unsigned()) {
    return fail("account id is not an integer of 0 to 2^64-1");
  }
  return v.integer.magnitude;
}

// There are three outcomes: an error for a wrong shape, an empty optional for None, and otherwise
// a vector, which is empty for an empty dict. Repeated ids are kept as separate entries.
Result<std::optional<std::vector<BattleCategoryEntry>>> categories(const Document& doc, const Value& v) {
  using Out = std::optional<std::vector<BattleCategoryEntry>>;
  if (v.kind == Kind::none) return Out{};
  if (v.kind != Kind::dict) return fail(std::string(kCategoriesKey) + " is not a dict");
  const auto& items = doc.items_of(v);
  std::vector<BattleCategoryEntry> out;
  out.reserve(items.size() / 2);
  // A dict's items lie flat as key, value, key, value, so four items make two entries.
  for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
    auto id = account_id(items[k]);
    if (!id) return fail(id.error());
    const Value& cat = items[k + 1];
    // The upper limit makes the narrowing cast to eight bits lossless.
    if (cat.kind != Kind::integer || !cat.integer.fits_unsigned() || cat.integer.magnitude > 255) {
      return fail("battle category is not an integer of 0 to 255");
    }
    out.push_back({id.value(), static_cast<std::uint8_t>(cat.integer.magnitude)});
  }
  return Out(std::move(out));
}

Result<std::optional<std::vector<std::uint64_t>>> accounts(const Document& doc, const Value& v) {
  using Out = std::optional<std::vector<std::uint64_t>>;
  if (v.kind == Kind::none) return Out{};
  if (v.kind != Kind::list && v.kind != Kind::tuple) {
    return fail(std::string(kAccountsKey) + " is not a list");
  }
  std::vector<std::uint64_t> out;
  out.reserve(doc.items_of(v).size());
  for (const Value& item : doc.items_of(v)) {
    auto id = account_id(item);
    if (!id) return fail(id.error());
    out.push_back(id.value());
  }
  return Out(std::move(out));
}

// A null pointer means the key was absent and has the same result as None, so callers cannot tell
// the two apart.
Result<BasePlayerCreateArgs> from_members(const Document& doc, const Value* cats, const Value* accs) {
  BasePlayerCreateArgs out;
  if (cats != nullptr) {
    auto c = categories(doc, *cats);
    if (!c) return fail(c.error());
    out.players_battle_categories_ids = std::move(c).value();
  }
  if (accs != nullptr) {
    auto a = accounts(doc, *accs);
    if (!a) return fail(a.error());
    out.account_database_ids = std::move(a).value();
  }
  return out;
}

Result<BasePlayerCreateArgs> from_document(const Document& doc) {
  const Value& root = doc.root;
  if (root.kind == Kind::dict) {
    // These point into the document's items and are used before the document goes away.
    const Value* cats = nullptr;
    const Value* accs = nullptr;
    const auto& items = doc.items_of(root);
    // A key set twice keeps its last value, as in a Python dict.
    for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
      const Value& key = items[k];
      // Other key kinds are passed over rather than refused, and string_of() is called on text and
      // bytes alone.
      if (key.kind != Kind::text && key.kind != Kind::bytes) continue;
      const std::string_view name = doc.string_of(key);
      if (name == kCategoriesKey) cats = &items[k + 1];
      if (name == kAccountsKey) accs = &items[k + 1];
    }
    return from_members(doc, cats, accs);
  }
  if (root.kind == Kind::tuple || root.kind == Kind::list) {
    const auto& members = doc.items_of(root);
    // This must come before the indexing below. Ten members are required although the highest
    // index used is 8, and extra members are ignored.
    if (members.size() < kMemberCount) {
      return fail("argument sequence has " + std::to_string(members.size()) +
                  " members, fewer than ten");
    }
    return from_members(doc, &members[kCategoriesMember], &members[kAccountsMember]);
  }
  return fail("arguments are neither a dict nor a sequence");
}

}  // namespace

Result<BasePlayerCreateArgs> decode_base_player_create_args(std::span<const std::byte> data) {
  try {
    auto doc = pickle::decode(data);
    if (!doc) return fail("pickle: " + doc.error());
    // The result holds copies, so it outlives the local document.
    return from_document(doc.value());
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the arguments");
  }
}

}  // namespace quillfen::data::packet
