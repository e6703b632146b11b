#include "runtime/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pc/memory_map.hpp"

namespace rt {

namespace ext = extlib::host;

int32_t numeric_to_long(double d) {
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

int16_t numeric_to_int(double d) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(numeric_to_long(d)) & 0xFFFFu));
}

void SymbolTable::add(std::string name, Callable fn) {
  entries_[std::move(name)] = std::move(fn);
}

const Callable* SymbolTable::find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> SymbolTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, fn] : entries_)
    out.push_back(name);
  return out;
}

Runtime::Runtime(pc::Memory& memory)
    : memory_(memory), heap_(memory, pc::memory_map::kHeapFirstSegment, pc::memory_map::kHeapEndSegment) {}

Runtime::~Runtime() = default;

Value Runtime::call(std::string_view name, std::vector<Argument>& args) {
  const Callable* fn = symbols_.find(name);
  if (fn == nullptr) throw RuntimeError("undefined function " + std::string(name));
  return call(name, *fn, args);
}

Value Runtime::call(std::string_view name, const Callable& fn, std::vector<Argument>& args) {
  Frame frame;
  frame.slots.resize(args.size());
  // The frame owns its text blocks from here on, so that they are released on every way out.
  struct Release {
    Runtime& rt;
    Frame& frame;
    ~Release() {
      for (Slot& s : frame.slots) {
        if (!s.text.is_null() && !s.shares_text) rt.heap_.release(s.text);
      }
    }
  } release{*this, frame};

  for (size_t i = 0; i < args.size(); ++i) {
    Slot& s = frame.slots[i];
    s.value = &args[i].get();
    s.by_reference = args[i].reference != nullptr;
    if (s.by_reference && s.value->is_text()) {
      const auto earlier =
          std::find_if(frame.slots.begin(), frame.slots.begin() + static_cast<std::ptrdiff_t>(i),
                       [&s](const Slot& e) { return e.by_reference && e.value == s.value; });
      if (earlier != frame.slots.begin() + static_cast<std::ptrdiff_t>(i)) {
        s.text = earlier->text;
        s.shares_text = true;
        continue;
      }
    }
    if (s.value->is_text()) {
      const std::string& t = s.value->text;
      auto block = heap_.allocate(static_cast<uint32_t>(t.size() + 1));
      if (!block) throw FatalError(5304);
      s.text = *block;
      memory_.store(s.text, t);
      memory_.write8(s.text + static_cast<uint16_t>(t.size()), 0);
    }
  }

  Frame* outer = frame_;
  frame_ = &frame;
  struct Restore {
    Runtime& rt;
    Frame* outer;
    ~Restore() { rt.frame_ = outer; }
  } restore{*this, outer};
  fn();
  check_and_release(name, frame, args);
  return frame.result;
}

void Runtime::check_and_release(std::string_view name, Frame& frame, std::vector<Argument>& args) {
  for (size_t i = 0; i < frame.slots.size(); ++i) {
    Slot& s = frame.slots[i];
    if (s.text.is_null() || s.shares_text) continue;
    const std::string& t = s.value->text;
    const uint16_t length = static_cast<uint16_t>(t.size());
    if (!heap_.guards_intact(s.text) || memory_.read8(s.text + length) != 0) {
      throw RuntimeError(std::string(name) + " wrote outside the text of argument " + std::to_string(i + 1));
    }
    std::string now(t.size(), '\0');
    memory_.copy_out(s.text, reinterpret_cast<uint8_t*>(now.data()), static_cast<uint32_t>(now.size()));
    if (s.by_reference) {
      args[i].reference->text = std::move(now);
    } else if (now != t) {
      throw RuntimeError(std::string(name) + " changed the text of argument " + std::to_string(i + 1) +
                         ", which was passed by value");
    }
  }
  std::string why;
  if (!heap_.check(&why)) throw RuntimeError(std::string(name) + ": " + why);
}

const Runtime::Slot* Runtime::slot(uint16_t n) const {
  if (frame_ == nullptr || n == 0 || n > frame_->slots.size()) return nullptr;
  return &frame_->slots[n - 1];
}

uint16_t Runtime::arg_count(uint16_t n) {
  if (n == 0) return frame_ == nullptr ? 0 : static_cast<uint16_t>(frame_->slots.size());
  const Slot* s = slot(n);
  if (s == nullptr) return 0;
  uint16_t code = 0;
  switch (s->value->kind) {
    case Value::Kind::kNil:
      return 0;
    case Value::Kind::kText:
      code = ext::kTypeCharacter;
      break;
    case Value::Kind::kNumber:
      code = ext::kTypeNumeric;
      break;
    case Value::Kind::kLogical:
      code = ext::kTypeLogical;
      break;
    case Value::Kind::kDate:
      code = ext::kTypeDate;
      break;
    case Value::Kind::kArray:
      code = ext::kTypeArray;
      break;
  }
  if (s->by_reference) code = static_cast<uint16_t>(code | ext::kTypeByReference);
  return code;
}

pc::FarPtr Runtime::arg_text(uint16_t n) {
  const Slot* s = slot(n);
  return s == nullptr ? pc::kNullPtr : s->text;
}

uint16_t Runtime::arg_text_length(uint16_t n) {
  const Slot* s = slot(n);
  if (s == nullptr || !s->value->is_text()) return 0;
  return static_cast<uint16_t>(s->value->text.size());
}

int16_t Runtime::arg_int(uint16_t n) {
  const Slot* s = slot(n);
  if (s == nullptr || !s->value->is_number()) return 0;
  return numeric_to_int(s->value->number);
}

int32_t Runtime::arg_long(uint16_t n) {
  const Slot* s = slot(n);
  if (s == nullptr) return 0;
  if (s->value->is_number()) return numeric_to_long(s->value->number);
  if (s->value->kind == Value::Kind::kDate) return s->value->date;
  return 0;
}

// Without a type test the run time hands over a word of the value's storage; here that word is non-zero
// exactly when the value is: true, a non-zero number or day, a non-empty text, any array.
uint16_t Runtime::arg_logical(uint16_t n) {
  const Slot* s = slot(n);
  if (s == nullptr) return 0;
  const Value& v = *s->value;
  switch (v.kind) {
    case Value::Kind::kNil:
      return 0;
    case Value::Kind::kLogical:
      return v.logical ? 1 : 0;
    case Value::Kind::kNumber:
      return v.number != 0 ? 1 : 0;
    case Value::Kind::kText:
      return v.text.empty() ? 0 : 1;
    case Value::Kind::kDate:
      return v.date != 0 ? 1 : 0;
    case Value::Kind::kArray:
      return 1;
  }
  return 0;
}

void Runtime::post_logical(uint16_t value) {
  if (frame_ != nullptr) frame_->result = Value::of_logical(value != 0);
}

void Runtime::post_text(pc::FarPtr text) {
  if (frame_ == nullptr) return;
  frame_->result = Value::of_text(text.is_null() ? std::string() : memory_.cstring(text, kMaxTextLength));
}

void Runtime::post_text_n(pc::FarPtr text, uint16_t length) {
  if (frame_ == nullptr) return;
  std::string t(length, '\0');
  if (!text.is_null()) memory_.copy_out(text, reinterpret_cast<uint8_t*>(t.data()), length);
  frame_->result = Value::of_text(std::move(t));
}

void Runtime::post_int(int16_t value) {
  if (frame_ != nullptr) frame_->result = Value::of_number(value, 0);
}

void Runtime::post_long(int32_t value) {
  if (frame_ != nullptr) frame_->result = Value::of_number(value, 0);
}

void Runtime::post_double(double value) {
  if (frame_ != nullptr) frame_->result = Value::of_number(value, decimals_);
}

pc::FarPtr Runtime::host_alloc(uint16_t size) {
  auto block = heap_.allocate(size);
  if (!block) throw FatalError(5304);
  return *block;
}

void Runtime::host_free(pc::FarPtr block) {
  heap_.release(block);
}

void Runtime::program_exit() {
  throw ProgramExit{};
}

}  // namespace rt
