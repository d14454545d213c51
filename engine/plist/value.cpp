/*
 * Implements the value tree that property lists hold, and the insertion-ordered dictionary inside
 * it. A Value keeps its content in one variant, and the accessors look at the active alternative
 * before reading, so a wrong kind yields a fallback instead of an exception. ValueDict pairs a
 * vector of entries, which holds the order, with a hash index from key to vector position. Both
 * change together in set(), and every lookup goes through the index to the vector.
 */
#include "plist/value.h"

#include <cmath>
#include <limits>

namespace eng {

// Defaulted here because Value is only forward declared where the class is defined, and copying or
// destroying the entries needs the complete type.
ValueDict::ValueDict() = default;
ValueDict::ValueDict(const ValueDict&) = default;
ValueDict::ValueDict(ValueDict&&) noexcept = default;
ValueDict& ValueDict::operator=(const ValueDict&) = default;
ValueDict& ValueDict::operator=(ValueDict&&) noexcept = default;
ValueDict::~ValueDict() = default;

void ValueDict::set(std::string key, Value value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  // The size is read before the append, so it is the new entry's position: with two entries
  // present, the third key maps to 2. The key is copied here because the next line moves it away.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
}

const Value* ValueDict::find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// The pointer refers into the entries vector, so adding a new key may reallocate it and leave the
// pointer dangling.
Value* ValueDict::find(const std::string& key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool ValueDict::operator==(const ValueDict& other) const {
  // Keys are unique within a dict, so with equal sizes, finding each of our keys in the other
  // proves the key sets match.
  if (size() != other.size()) return false;
  for (const auto& [key, value] : entries_) {
    const Value* theirs = other.find(key);
    if (!theirs || !(*theirs == value)) return false;
  }
  return true;
}

namespace {
// Accessors return references, so the fallbacks need static storage to outlive the call.
const std::string kEmptyString;
const Value::Data kEmptyData;
const Value::Array kEmptyArray;
const Value::Dict kEmptyDict;
}  // namespace

Value Value::data(Data bytes) {
  Value v;
  v.v_ = std::move(bytes);
  return v;
}

Value Value::date(std::string iso) {
  Value v;
  v.v_ = DateText{std::move(iso)};
  return v;
}

bool Value::asBool() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_);
    case Type::Integer:
      return std::get<int64_t>(v_) != 0;
    case Type::Real:
      return std::get<double>(v_) != 0;
    default:
      return false;
  }
}

int64_t Value::asInt() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
      return std::get<int64_t>(v_);
    case Type::Real: {
      double d = std::get<double>(v_);
      // NaN fails both range comparisons below and would reach the cast, which is undefined for
      // it.
      if (std::isnan(d)) return 0;
      // 2^63 is exact as a double; anything at or beyond it saturates.
      constexpr double kLimit = 9223372036854775808.0;
      if (d >= kLimit) return std::numeric_limits<int64_t>::max();
      if (d <= -kLimit) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(d);
    }
    default:
      return 0;
  }
}

double Value::asDouble() const {
  switch (type()) {
    case Type::Bool:
      return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer:
      // Beyond 2^53 not every integer fits a double: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real:
      return std::get<double>(v_);
    default:
      return 0;
  }
}

const std::string& Value::asString() const {
  const auto* s = std::get_if<std::string>(&v_);
  return s ? *s : kEmptyString;
}

const std::string& Value::asDate() const {
  const auto* d = std::get_if<DateText>(&v_);
  return d ? d->iso : kEmptyString;
}

const Value::Data& Value::asData() const {
  const auto* d = std::get_if<Data>(&v_);
  return d ? *d : kEmptyData;
}

const Value::Array& Value::asArray() const {
  const auto* a = std::get_if<Array>(&v_);
  return a ? *a : kEmptyArray;
}

const Value::Dict& Value::asDict() const {
  const auto* d = std::get_if<Dict>(&v_);
  return d ? *d : kEmptyDict;
}

size_t Value::size() const {
  if (const auto* a = std::get_if<Array>(&v_)) return a->size();
  if (const auto* d = std::get_if<Dict>(&v_)) return d->size();
  return 0;
}

const Value* Value::at(size_t index) const {
  const auto* a = std::get_if<Array>(&v_);
  if (!a || index >= a->size()) return nullptr;
  return &(*a)[index];
}

const Value* Value::find(const std::string& key) const {
  const auto* d = std::get_if<Dict>(&v_);
  return d ? d->find(key) : nullptr;
}

void Value::push(Value v) {
  if (isNull()) v_ = Array{};
  if (auto* a = std::get_if<Array>(&v_)) a->push_back(std::move(v));
}

void Value::set(std::string key, Value v) {
  if (isNull()) v_ = Dict{};
  if (auto* d = std::get_if<Dict>(&v_)) d->set(std::move(key), std::move(v));
}

// The variant compares the active alternative first, so integer 1 and real 1.0 differ; a NaN real
// is unequal even to itself.
bool Value::operator==(const Value& other) const { return v_ == other.v_; }

}  // namespace eng
