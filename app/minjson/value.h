// minjson::Value: the front end's JSON value, a tagged union of six kinds.
//
// Contract:
//  - A default-constructed value is null. Numbers are doubles (there is no integer
//    kind). Strings are byte strings, UTF-8 by convention, never validated.
//  - A value owns its children: copying copies the whole tree, moving moves it and
//    leaves the source null.
//  - Objects keep no member order; names are unique.
//  - Reading a payload of the wrong kind (as_string() on a number, ...) is a
//    programming error: test kind() first, or use the find_* helpers, which treat a
//    member of the wrong kind like a missing one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace minjson {

class Value;

// Lets objects be searched with a string_view without building a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
};

using Object = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;
using Array = std::vector<Value>;

// The kind's value is its index in the union, fixed by the file formats' model.
enum class Kind : unsigned char { null = 0, boolean = 1, number = 2, string = 3, object = 4, array = 5 };

class Value {
 public:
  Value() noexcept;
  Value(std::nullptr_t) noexcept;
  Value(bool b) noexcept;
  Value(double x) noexcept;
  Value(int x) noexcept;
  Value(std::string s) noexcept;
  Value(std::string_view s);
  Value(const char* s);
  Value(Object o);
  Value(Array a) noexcept;
  // Keep pointers from turning into booleans by accident.
  template <typename T>
  Value(T*) = delete;

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
  bool is_null() const noexcept { return kind() == Kind::null; }
  bool is_bool() const noexcept { return kind() == Kind::boolean; }
  bool is_number() const noexcept { return kind() == Kind::number; }
  bool is_string() const noexcept { return kind() == Kind::string; }
  bool is_object() const noexcept { return kind() == Kind::object; }
  bool is_array() const noexcept { return kind() == Kind::array; }

  // Payloads. Precondition: the value is of that kind.
  bool as_bool() const;
  double as_number() const;
  const std::string& as_string() const;
  std::string& as_string();
  const Object& as_object() const;
  Object& as_object();
  const Array& as_array() const;
  Array& as_array();

  // Member lookup on an object. Null when this is not an object or the member is
  // absent.
  const Value* find(std::string_view name) const;
  Value* find(std::string_view name);

  // Typed member lookup: a member of another kind counts as absent.
  const std::string* find_string(std::string_view name) const;
  std::optional<double> find_number(std::string_view name) const;
  std::optional<bool> find_bool(std::string_view name) const;
  const Object* find_object(std::string_view name) const;
  const Array* find_array(std::string_view name) const;

  // Insert or replace the member `name`. A value that is not an object first
  // becomes an empty object, so a settings root read as something else is
  // rebuilt rather than written into a wrong kind. Returns the stored member.
  Value& set(std::string name, Value member);

  // Deep equality; objects compare as sets of members, numbers by ==.
  friend bool operator==(const Value& a, const Value& b);

 private:
  // Objects sit behind a pointer so that the hash map is only instantiated once
  // Value is a complete type (the standard allows incomplete element types for
  // std::vector, not for std::unordered_map).
  using Storage = std::variant<std::monostate, bool, double, std::string,
                               std::unique_ptr<Object>, Array>;
  static Storage copy_of(const Storage& data);
  Storage data_;
};

}  // namespace minjson
