#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "extlib/host/extension_interface.hpp"
#include "pc/memory.hpp"
#include "runtime/heap.hpp"
#include "runtime/value.hpp"

namespace rt {

// An error that stops the script: the interpreter reports it as "line N: <what>".
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The run time's unrecoverable error, such as 5304 (memory exhausted): the program ends.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(int code) : std::runtime_error("error " + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Thrown by the program exit; the interpreter ends the run with status 0 when it reaches it.
struct ProgramExit {};

// One argument position of a call.
struct Argument {
  Value value;                 // by value; NIL also for an empty position
  Value* reference = nullptr;  // the caller's variable, when passed by reference

  static Argument by_value(Value v) { return Argument{std::move(v), nullptr}; }
  static Argument by_ref(Value& variable) { return Argument{Value{}, &variable}; }
  const Value& get() const { return reference != nullptr ? *reference : value; }
};

using Callable = std::function<void()>;

// The program's symbol table: names as the compiled code calls them and the functions they were linked to.
class SymbolTable {
 public:
  void add(std::string name, Callable fn);
  const Callable* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Callable, std::less<>> entries_;
};

// The run time stand-in: argument frames, result posting, the heap and the program exit, offered to the
// library through its extension interface.
class Runtime : public extlib::host::ExtensionInterface {
 public:
  explicit Runtime(pc::Memory& memory);
  ~Runtime() override;

  Heap& heap() { return heap_; }
  SymbolTable& symbols() { return symbols_; }
  int decimals() const { return decimals_; }

  // Calls fn with the arguments in a fresh frame and returns what it posted (NIL when nothing). Texts go to
  // the function in guarded heap blocks; afterwards the guards are checked, a by-value text must be as it
  // was, and a by-reference text's bytes go back into the caller's variable. A violation is a RuntimeError
  // naming the function. A variable passed by reference in several positions has one block for all.
  Value call(std::string_view name, const Callable& fn, std::vector<Argument>& args);
  // The same through the symbol table; a name it lacks is "undefined function NAME".
  Value call(std::string_view name, std::vector<Argument>& args);

  // --- the extension interface ---
  uint16_t arg_count(uint16_t n) override;
  pc::FarPtr arg_text(uint16_t n) override;
  uint16_t arg_text_length(uint16_t n) override;
  int16_t arg_int(uint16_t n) override;
  int32_t arg_long(uint16_t n) override;
  uint16_t arg_logical(uint16_t n) override;
  void post_logical(uint16_t value) override;
  void post_text(pc::FarPtr text) override;
  void post_text_n(pc::FarPtr text, uint16_t length) override;
  void post_int(int16_t value) override;
  void post_long(int32_t value) override;
  void post_double(double value) override;
  pc::FarPtr host_alloc(uint16_t size) override;
  void host_free(pc::FarPtr block) override;
  [[noreturn]] void program_exit() override;

 private:
  struct Slot {
    const Value* value = nullptr;  // the argument as the function sees it
    bool by_reference = false;
    pc::FarPtr text;  // the text's block, for a character argument
    // The variable's text lies in the block of an earlier position that passes the same variable by
    // reference: one variable has one text, whichever position it is reached through.
    bool shares_text = false;
  };
  struct Frame {
    std::vector<Slot> slots;
    Value result;
  };
  const Slot* slot(uint16_t n) const;
  void check_and_release(std::string_view name, Frame& frame, std::vector<Argument>& args);

  pc::Memory& memory_;
  Heap heap_;
  SymbolTable symbols_;
  int decimals_ = 2;
  Frame* frame_ = nullptr;
};

// Conversions of a numeric to the widths of the interface: the fraction dropped toward zero; a whole part
// beyond 32 bits saturates at the 32-bit limits and NaN gives 0; the 16-bit form keeps the low 16 bits.
int32_t numeric_to_long(double d);
int16_t numeric_to_int(double d);

}  // namespace rt
