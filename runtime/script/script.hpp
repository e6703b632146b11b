#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.hpp"

namespace rt {

// A call script, the stand-in for the compiled code: one statement a line.
struct Expr {
  enum class Kind {
    kLiteral,    // number, text, logical, NIL
    kVariable,   // name
    kCall,       // name(items...)
    kArray,      // {items...}
    kAdd,        // items[0] + items[1] + ..., left to right
    kNegate,     // -items[0]
    kEmpty,      // an empty argument position: NIL
    kReference,  // @name, only as an argument
  };
  Kind kind = Kind::kLiteral;
  Value literal;
  std::string name;  // upper case
  std::vector<Expr> items;
};

struct Statement {
  enum class Kind { kAssign, kPrint, kEvaluate };
  int line = 0;
  Kind kind = Kind::kEvaluate;
  std::string target;       // the variable of an assignment, upper case
  std::vector<Expr> exprs;  // the printed values, or the one expression
};

using Script = std::vector<Statement>;

class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

Script parse_script(std::string_view text);

}  // namespace rt
