#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pc/memory.hpp"
#include "runtime/runtime.hpp"
#include "runtime/script/script.hpp"

namespace rt {

// What the run time's own functions reach beyond values: modelled memory and the launcher's block.
struct Environment {
  pc::Memory* memory = nullptr;
  std::function<uint16_t()> launcher_segment;
};

// Runs a call script against the run time: the program's own functions through its symbol table, and
// the run time's few functions of its own.
class Interpreter {
 public:
  Interpreter(Runtime& runtime, Environment env, std::ostream& out);

  // Runs the statements in order. Returns 0 when the script ran to its end or ended through the program
  // exit, 1 after a run-time error, whose message goes to err as "line N: ...".
  int run(const Script& script, std::ostream& err);

  Value evaluate(const Expr& e);
  Value& variable(const std::string& name) { return variables_[name]; }

 private:
  Value call(const Expr& e);
  Value builtin(const std::string& name, const std::vector<Value>& args, bool& found);

  Runtime& runtime_;
  Environment env_;
  std::ostream& out_;
  std::map<std::string, Value> variables_;
};

}  // namespace rt
