#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Value;

// A dictionary that keeps its keys in insertion (file) order and finds them
// by name. Setting an existing key replaces its value in place.
class ValueDict {
 public:
  using Entry = std::pair<std::string, Value>;

  ValueDict();
  ValueDict(const ValueDict&);
  ValueDict(ValueDict&&) noexcept;
  ValueDict& operator=(const ValueDict&);
  ValueDict& operator=(ValueDict&&) noexcept;
  ~ValueDict();

  void set(std::string key, Value value);
  const Value* find(const std::string& key) const;
  Value* find(const std::string& key);
  bool contains(const std::string& key) const { return index_.count(key) != 0; }
  // Defined below Value: an Entry is a complete type only there.
  size_t size() const;
  bool empty() const;
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;

  // Same keys with equal values; order does not matter.
  bool operator==(const ValueDict& other) const;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

// The engine's value type: what property lists hold. Accessors never throw;
// asking for the wrong kind gives an empty answer ("", 0, false, nullptr, an
// empty container).
class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dict };
  using Data = std::vector<uint8_t>;
  using Array = std::vector<Value>;
  using Dict = ValueDict;

  Value() = default;
  Value(bool b) : v_(b) {}                               // NOLINT: implicit by design
  Value(int i) : v_(static_cast<int64_t>(i)) {}          // NOLINT
  Value(int64_t i) : v_(i) {}                            // NOLINT
  Value(double d) : v_(d) {}                             // NOLINT
  Value(const char* s) : v_(std::string(s ? s : "")) {}  // NOLINT
  Value(std::string s) : v_(std::move(s)) {}             // NOLINT
  Value(Array a) : v_(std::move(a)) {}                   // NOLINT
  Value(Dict d) : v_(std::move(d)) {}                    // NOLINT
  static Value data(Data bytes);
  // A date as ISO 8601 text, "2024-03-01T12:00:00Z"; kept as given.
  static Value date(std::string iso);
  static Value array() { return Value(Array{}); }
  static Value dict() { return Value(Dict{}); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInt() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInt() || isReal(); }
  bool isString() const { return type() == Type::String; }
  bool isData() const { return type() == Type::Data; }
  bool isDate() const { return type() == Type::Date; }
  bool isArray() const { return type() == Type::Array; }
  bool isDict() const { return type() == Type::Dict; }

  // Bools and numbers convert into each other (a real is truncated towards
  // zero and clamped to the int64 range); anything else gives false / 0.
  bool asBool() const;
  int64_t asInt() const;
  double asDouble() const;
  // The text of a string; "" for anything else, dates included.
  const std::string& asString() const;
  // The ISO text of a date; "" for anything else.
  const std::string& asDate() const;
  const Data& asData() const;
  const Array& asArray() const;
  const Dict& asDict() const;

  // Elements of an array or entries of a dict; 0 for anything else.
  size_t size() const;
  // Array element; nullptr out of range or when this is not an array.
  const Value* at(size_t index) const;
  // Dict value; nullptr when missing or when this is not a dict.
  const Value* find(const std::string& key) const;

  // Building. push() turns a null into an array first, set() a null into a
  // dict; on any other kind they do nothing.
  void push(Value v);
  void set(std::string key, Value v);
  Array* mutableArray() { return std::get_if<Array>(&v_); }
  Dict* mutableDict() { return std::get_if<Dict>(&v_); }

  // Same kind and equal contents (reals compare as doubles).
  bool operator==(const Value& other) const;

 private:
  struct DateText {
    std::string iso;
    bool operator==(const DateText&) const = default;
  };
  // The order of the alternatives is the order of Type.
  std::variant<std::monostate, bool, int64_t, double, std::string, Data, DateText, Array, Dict> v_;
};

inline size_t ValueDict::size() const { return entries_.size(); }
inline bool ValueDict::empty() const { return entries_.empty(); }
inline std::vector<ValueDict::Entry>::const_iterator ValueDict::begin() const { return entries_.begin(); }
inline std::vector<ValueDict::Entry>::const_iterator ValueDict::end() const { return entries_.end(); }

}  // namespace eng
