#include "runtime/value.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pc/cp437.hpp"

namespace rt {

Value Value::of_text(std::string t) {
  Value v;
  v.kind = Kind::kText;
  v.text = std::move(t);
  return v;
}

Value Value::of_number(double n, int decimals) {
  Value v;
  v.kind = Kind::kNumber;
  v.number = n;
  v.decimals = decimals;
  return v;
}

Value Value::of_logical(bool b) {
  Value v;
  v.kind = Kind::kLogical;
  v.logical = b;
  return v;
}

Value Value::of_date(int32_t day) {
  Value v;
  v.kind = Kind::kDate;
  v.date = day;
  return v;
}

Value Value::of_array(std::vector<Value> elements) {
  Value v;
  v.kind = Kind::kArray;
  v.array = std::make_shared<std::vector<Value>>(std::move(elements));
  return v;
}

namespace {

void format_number(std::string& out, double n, int decimals) {
  if (!std::isfinite(n)) {
    out += "***";  // what the run time shows for a number it cannot print
    return;
  }
  // As long as the number needs: the largest double has 309 digits before the point, and a literal may
  // carry any number of decimals. to_chars gives what printf's "%.*f" gives.
  const int places = decimals < 0 ? 0 : decimals;
  std::vector<char> buf(static_cast<size_t>(places) + 320);
  const std::to_chars_result r =
      std::to_chars(buf.data(), buf.data() + buf.size(), n, std::chars_format::fixed, places);
  std::string s(buf.data(), r.ptr);
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no -0
  out += s;
}

// The proleptic Gregorian calendar date of a day number, as YYYY-MM-DD.
void format_date(std::string& out, int32_t day) {
  if (day == 0) {
    out += "    -  -  ";
    return;
  }
  const int64_t a = static_cast<int64_t>(day) + 32044;
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - 146097 * b / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  const int64_t dd = e - (153 * m + 2) / 5 + 1;
  const int64_t mm = m + 3 - 12 * (m / 10);
  const int64_t yy = 100 * b + d - 4800 + m / 10;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(yy),
                static_cast<long long>(mm), static_cast<long long>(dd));
  out += buf;
}

void format_into(std::string& out, const Value& v) {
  switch (v.kind) {
    case Value::Kind::kNil:
      out += "NIL";
      break;
    case Value::Kind::kText:
      pc::append_shown_text(out, v.text);
      break;
    case Value::Kind::kNumber:
      format_number(out, v.number, v.decimals);
      break;
    case Value::Kind::kLogical:
      out += v.logical ? ".T." : ".F.";
      break;
    case Value::Kind::kDate:
      format_date(out, v.date);
      break;
    case Value::Kind::kArray: {
      out += '{';
      bool first = true;
      for (const Value& e : *v.array) {
        if (!first) out += ", ";
        first = false;
        format_into(out, e);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string format_value(const Value& v) {
  std::string out;
  format_into(out, v);
  return out;
}

}  // namespace rt
