#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// The longest text the run time holds.
constexpr size_t kMaxTextLength = 0xFFFF;

// A value of the xBase run time.
struct Value {
  enum class Kind { kNil, kText, kNumber, kLogical, kDate, kArray };

  Kind kind = Kind::kNil;
  std::string text;  // bytes, any value, at most kMaxTextLength
  double number = 0;
  int decimals = 0;  // decimals the number carries when printed
  bool logical = false;
  int32_t date = 0;  // day number
  std::shared_ptr<std::vector<Value>> array;

  static Value nil() { return {}; }
  static Value of_text(std::string t);
  static Value of_number(double n, int decimals = 0);
  static Value of_logical(bool b);
  static Value of_date(int32_t day);
  static Value of_array(std::vector<Value> elements);

  bool is_nil() const { return kind == Kind::kNil; }
  bool is_text() const { return kind == Kind::kText; }
  bool is_number() const { return kind == Kind::kNumber; }
};

// The value as `?` prints it.
std::string format_value(const Value& v);

}  // namespace rt
