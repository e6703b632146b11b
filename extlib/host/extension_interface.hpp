#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib::host {

// Type codes that arg_count gives for an argument position n >= 1.
constexpr uint16_t kTypeCharacter = 1;
constexpr uint16_t kTypeNumeric = 2;
constexpr uint16_t kTypeLogical = 4;
constexpr uint16_t kTypeDate = 8;
constexpr uint16_t kTypeByReference = 32;
constexpr uint16_t kTypeArray = 512;

// The run time's extension interface: the operations through which a callable function fetches the
// arguments of the current call, posts its result and borrows memory. Pointers it hands out stay valid until
// the function returns.
class ExtensionInterface {
 public:
  virtual ~ExtensionInterface() = default;

  // n = 0: the number of argument positions passed; else the type code of argument n (0 when absent or NIL).
  virtual uint16_t arg_count(uint16_t n) = 0;
  // The zero-terminated characters of a character argument, else null.
  virtual pc::FarPtr arg_text(uint16_t n) = 0;
  virtual uint16_t arg_text_length(uint16_t n) = 0;
  // Numeric argument n, the fraction dropped toward zero, reduced to its low 16 bits; 0 when not numeric.
  virtual int16_t arg_int(uint16_t n) = 0;
  // Numeric argument n as 32 bits, the fraction dropped toward zero; a date gives its day number; else 0.
  virtual int32_t arg_long(uint16_t n) = 0;
  // The argument's value word without a type test: 0 for false or absent.
  virtual uint16_t arg_logical(uint16_t n) = 0;

  virtual void post_logical(uint16_t value) = 0;
  virtual void post_text(pc::FarPtr text) = 0;  // null posts the empty text
  virtual void post_text_n(pc::FarPtr text, uint16_t length) = 0;
  virtual void post_int(int16_t value) = 0;
  virtual void post_long(int32_t value) = 0;
  virtual void post_double(double value) = 0;  // carries the run time's current decimals

  // A block of at least size bytes; on exhaustion the run time reports its error 5304 and ends the program,
  // so this never returns null.
  virtual pc::FarPtr host_alloc(uint16_t size) = 0;
  virtual void host_free(pc::FarPtr block) = 0;

  // The run time's program exit: its clean-up, then the program ends. Does not return.
  [[noreturn]] virtual void program_exit() = 0;
};

}  // namespace extlib::host
