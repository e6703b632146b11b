#include "runtime/script/interpreter.hpp"

#include <algorithm>

namespace rt {

namespace {

[[noreturn]] void argument_error(const std::string& name) {
  throw RuntimeError("argument error " + name);
}

const Value& arg(const std::vector<Value>& args, size_t i) {
  static const Value nil;
  return i < args.size() ? args[i] : nil;
}

int64_t whole(const std::vector<Value>& args, size_t i, const std::string& name) {
  const Value& v = arg(args, i);
  if (!v.is_number()) argument_error(name);
  return numeric_to_long(v.number);
}

const std::string& text(const std::vector<Value>& args, size_t i, const std::string& name) {
  const Value& v = arg(args, i);
  if (!v.is_text()) argument_error(name);
  return v.text;
}

uint16_t word(const std::vector<Value>& args, size_t i, const std::string& name) {
  return static_cast<uint16_t>(static_cast<uint64_t>(whole(args, i, name)) & 0xFFFF);
}

void check_length(uint64_t n) {
  if (n > kMaxTextLength) throw RuntimeError("string overflow");
}

std::string substr(const std::string& s, int64_t start, std::optional<int64_t> count) {
  const int64_t len = static_cast<int64_t>(s.size());
  if (start < 0) start = std::max<int64_t>(len + start + 1, 1);
  if (start == 0) start = 1;
  if (start > len) return "";
  int64_t n = count ? *count : len - start + 1;
  if (n <= 0) return "";
  n = std::min(n, len - start + 1);
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n));
}

}  // namespace

Interpreter::Interpreter(Runtime& runtime, Environment env, std::ostream& out)
    : runtime_(runtime), env_(std::move(env)), out_(out) {}

int Interpreter::run(const Script& script, std::ostream& err) {
  for (const Statement& st : script) {
    try {
      switch (st.kind) {
        case Statement::Kind::kAssign:
          variables_[st.target] = evaluate(st.exprs[0]);
          break;
        case Statement::Kind::kEvaluate:
          evaluate(st.exprs[0]);
          break;
        case Statement::Kind::kPrint: {
          std::string line;
          for (size_t i = 0; i < st.exprs.size(); ++i) {
            if (i > 0) line += ' ';
            line += format_value(evaluate(st.exprs[i]));
          }
          out_ << line << '\n';
          break;
        }
      }
    } catch (const ProgramExit&) {
      out_.flush();
      return 0;
    } catch (const RuntimeError& e) {
      out_.flush();
      err << "line " << st.line << ": " << e.what() << '\n';
      return 1;
    } catch (const FatalError& e) {
      out_.flush();
      err << "line " << st.line << ": " << e.what() << '\n';
      return 1;
    }
  }
  out_.flush();
  return 0;
}

Value Interpreter::evaluate(const Expr& e) {
  switch (e.kind) {
    case Expr::Kind::kLiteral:
      return e.literal;
    case Expr::Kind::kEmpty:
      return Value::nil();
    case Expr::Kind::kVariable:
    case Expr::Kind::kReference: {
      auto it = variables_.find(e.name);
      return it == variables_.end() ? Value::nil() : it->second;
    }
    case Expr::Kind::kArray: {
      std::vector<Value> elements;
      for (const Expr& item : e.items)
        elements.push_back(evaluate(item));
      return Value::of_array(std::move(elements));
    }
    case Expr::Kind::kNegate: {
      Value v = evaluate(e.items[0]);
      if (!v.is_number()) argument_error("-");
      v.number = -v.number;
      return v;
    }
    case Expr::Kind::kAdd: {
      // Left to right, each term evaluated just before it is added, as "(a + b) + c" would be.
      Value sum = evaluate(e.items[0]);
      for (size_t i = 1; i < e.items.size(); ++i) {
        const Value b = evaluate(e.items[i]);
        if (sum.is_text() && b.is_text()) {
          check_length(sum.text.size() + b.text.size());
          sum.text += b.text;
        } else if (sum.is_number() && b.is_number()) {
          sum = Value::of_number(sum.number + b.number, std::max(sum.decimals, b.decimals));
        } else {
          argument_error("+");
        }
      }
      return sum;
    }
    case Expr::Kind::kCall:
      return call(e);
  }
  return Value::nil();
}

Value Interpreter::call(const Expr& e) {
  // Arguments are evaluated left to right before the function is looked up.
  std::vector<Argument> args;
  args.reserve(e.items.size());
  for (const Expr& item : e.items) {
    if (item.kind == Expr::Kind::kReference) {
      args.push_back(Argument::by_ref(variables_[item.name]));
    } else {
      args.push_back(Argument::by_value(evaluate(item)));
    }
  }
  if (runtime_.symbols().find(e.name) != nullptr) return runtime_.call(e.name, args);
  std::vector<Value> values;
  values.reserve(args.size());
  for (const Argument& a : args)
    values.push_back(a.get());
  bool found = false;
  Value v = builtin(e.name, values, found);
  if (!found) throw RuntimeError("undefined function " + e.name);
  return v;
}

Value Interpreter::builtin(const std::string& name, const std::vector<Value>& args, bool& found) {
  found = true;
  if (name == "CHR") return Value::of_text(std::string(1, static_cast<char>(word(args, 0, name) & 0xFF)));
  if (name == "SPACE" || name == "REPLICATE") {
    const std::string unit = name == "SPACE" ? std::string(" ") : text(args, 0, name);
    const int64_t n = whole(args, name == "SPACE" ? 0 : 1, name);
    if (n <= 0 || unit.empty()) return Value::of_text("");
    check_length(unit.size() * static_cast<uint64_t>(n));
    std::string out;
    out.reserve(unit.size() * static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
      out += unit;
    return Value::of_text(std::move(out));
  }
  if (name == "LEN") {
    const Value& v = arg(args, 0);
    if (v.is_text()) return Value::of_number(static_cast<double>(v.text.size()));
    if (v.kind == Value::Kind::kArray) return Value::of_number(static_cast<double>(v.array->size()));
    argument_error(name);
  }
  if (name == "SUBSTR") {
    const std::string& s = text(args, 0, name);
    const int64_t start = whole(args, 1, name);
    std::optional<int64_t> count;
    if (args.size() > 2 && !args[2].is_nil()) count = whole(args, 2, name);
    return Value::of_text(substr(s, start, count));
  }
  if (name == "ASC") {
    const std::string& s = text(args, 0, name);
    return Value::of_number(s.empty() ? 0 : static_cast<uint8_t>(s[0]));
  }
  if (name == "PEEK") return Value::of_number(env_.memory->read8({word(args, 0, name), word(args, 1, name)}));
  if (name == "PEEKW")
    return Value::of_number(env_.memory->read16({word(args, 0, name), word(args, 1, name)}));
  if (name == "POKE") {
    env_.memory->write8({word(args, 0, name), word(args, 1, name)},
                        static_cast<uint8_t>(word(args, 2, name) & 0xFF));
    return Value::nil();
  }
  if (name == "POKEW") {
    env_.memory->write16({word(args, 0, name), word(args, 1, name)}, word(args, 2, name));
    return Value::nil();
  }
  if (name == "LAUNCHER") return Value::of_number(env_.launcher_segment ? env_.launcher_segment() : 0);
  found = false;
  return Value::nil();
}

}  // namespace rt
