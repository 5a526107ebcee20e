/*
 * Implements ownership, lookup and comparison for the JSON tree. Copying, destroying and comparing
 * recurse through the children, because containers hold further Values. The rule the rest leans on
 * is that an object's pointer is never null: constructors and set allocate a map, and moves reset
 * their source to null kind. The typed lookups all go through find and then test the member's kind
 * before touching its payload.
 */
#include "app/minjson/value.h"

#include <cassert>
#include <type_traits>
#include <utility>

namespace minjson {

// The variant holds a unique_ptr and so cannot be copied directly; each payload is visited and
// rebuilt instead. Copying a map or an array calls Value's copy constructor for its elements,
// which comes back here for each child.
Value::Storage Value::copy_of(const Storage& data) {
  return std::visit(
      [](const auto& payload) -> Storage {
        using T = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<T, std::unique_ptr<Object>>) {
          // A new map per copy keeps the two trees independent. A null pointer would become an
          // empty object, so the result can always be dereferenced.
          return std::make_unique<Object>(payload ? *payload : Object{});
        } else {
          return payload;
        }
      },
      data);
}

Value::Value() noexcept = default;
Value::Value(std::nullptr_t) noexcept {}
Value::Value(bool b) noexcept : data_(b) {}
Value::Value(double x) noexcept : data_(x) {}
// The cast selects the double alternative, as there is no integer kind.
Value::Value(int x) noexcept : data_(static_cast<double>(x)) {}
Value::Value(std::string s) noexcept : data_(std::move(s)) {}
Value::Value(std::string_view s) : data_(std::string(s)) {}
// `s` must be a non-null, terminated string. This overload is preferred to the deleted pointer
// template because it is not a template.
Value::Value(const char* s) : data_(std::string(s)) {}
// Allocates the map, so unlike the array constructor it is not noexcept.
Value::Value(Object o) : data_(std::make_unique<Object>(std::move(o))) {}
Value::Value(Array a) noexcept : data_(std::move(a)) {}

Value::Value(const Value& other) : data_(copy_of(other.data_)) {}

Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) {
  // A moved-from object would otherwise hold a null pointer behind Kind::object.
  other.data_ = std::monostate{};
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: `other` may be a child of this value.
    Storage copy = copy_of(other.data_);
    // Destroys the old tree, perhaps with `other` in it, so `other` must not be read from here on.
    // If the copy above throws, this value is still unchanged.
    data_ = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Detach first: `other` may be a child of this value.
    Storage taken = std::move(other.data_);
    // Has to come before the next line, which may destroy `other`.
    other.data_ = std::monostate{};
    data_ = std::move(taken);
  }
  return *this;
}

Value::~Value() = default;

// The assert disappears under NDEBUG, and get_if returns null for another kind, so callers must
// know the kind beforehand. The same holds for the accessors below.
bool Value::as_bool() const {
  assert(is_bool());
  return *std::get_if<bool>(&data_);
}

double Value::as_number() const {
  assert(is_number());
  return *std::get_if<double>(&data_);
}

const std::string& Value::as_string() const {
  assert(is_string());
  return *std::get_if<std::string>(&data_);
}

std::string& Value::as_string() {
  assert(is_string());
  return *std::get_if<std::string>(&data_);
}

const Object& Value::as_object() const {
  assert(is_object());
  // The first star reaches the unique_ptr in the variant, the second the map behind it.
  return **std::get_if<std::unique_ptr<Object>>(&data_);
}

Object& Value::as_object() {
  assert(is_object());
  return **std::get_if<std::unique_ptr<Object>>(&data_);
}

const Array& Value::as_array() const {
  assert(is_array());
  return *std::get_if<Array>(&data_);
}

Array& Value::as_array() {
  assert(is_array());
  return *std::get_if<Array>(&data_);
}

const Value* Value::find(std::string_view name) const {
  if (!is_object()) return nullptr;
  const Object& members = as_object();
  auto it = members.find(name);
  return it == members.end() ? nullptr : &it->second;
}

Value* Value::find(std::string_view name) {
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting const away is fine because *this is not const here.
  return const_cast<Value*>(std::as_const(*this).find(name));
}

// The pointer leads into this tree and is good only while that member stays in place and keeps its
// kind.
const std::string* Value::find_string(std::string_view name) const {
  const Value* member = find(name);
  return member && member->is_string() ? &member->as_string() : nullptr;
}

std::optional<double> Value::find_number(std::string_view name) const {
  const Value* member = find(name);
  if (member && member->is_number()) return member->as_number();
  return std::nullopt;
}

std::optional<bool> Value::find_bool(std::string_view name) const {
  const Value* member = find(name);
  if (member && member->is_bool()) return member->as_bool();
  return std::nullopt;
}

const Object* Value::find_object(std::string_view name) const {
  const Value* member = find(name);
  return member && member->is_object() ? &member->as_object() : nullptr;
}

const Array* Value::find_array(std::string_view name) const {
  const Value* member = find(name);
  return member && member->is_array() ? &member->as_array() : nullptr;
}

// `member` is taken by value, so a copy of one of this value's own children survives the reset
// below. The returned reference outlasts later insertions, since unordered_map does not move its
// elements when it rehashes.
Value& Value::set(std::string name, Value member) {
  // Whatever was held before is dropped: setting "a" on the array [1] leaves an object with "a"
  // alone.
  if (!is_object()) data_ = std::make_unique<Object>();
  Object& members = as_object();
  auto it = members.find(name);
  if (it != members.end()) {
    it->second = std::move(member);
    return it->second;
  }
  return members.emplace(std::move(name), std::move(member)).first->second;
}

bool operator==(const Value& a, const Value& b) {
  // No conversion between kinds: the number 0 and false differ.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::null:
      return true;
    case Kind::boolean:
      return a.as_bool() == b.as_bool();
    case Kind::number:
      // Plain double comparison, so a NaN is unequal even to itself, and so is a tree containing
      // one.
      return a.as_number() == b.as_number();
    case Kind::string:
      return a.as_string() == b.as_string();
    case Kind::object:
      return a.as_object() == b.as_object();
    case Kind::array:
      return a.as_array() == b.as_array();
  }
  // The six kinds all return above; this only gives the function a result for a value outside the
  // enum.
  return false;
}

}  // namespace minjson
