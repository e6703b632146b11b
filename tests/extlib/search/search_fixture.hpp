#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/far_ptr.hpp"
#include "pc/machine.hpp"
#include "pc/regs.hpp"
#include "runtime/runtime.hpp"
#include "tests/support/session.hpp"

// What the search tests share: DOS calls of their own on the session's machine, a folder with one entry of
// each kind, the names of a whole enumeration, and a DOS whose search answers a test scripts.
namespace search_test {

constexpr uint8_t kDos = 0x21;

// INT 21h with the registers given; the answer.
pc::Regs dos(support::Session& s, pc::Regs r);
// A text in a heap block of its own, for DOS to read.
pc::FarPtr place_text(support::Session& s, const std::string& text);
// INT 21h function 4301h; the test fails when DOS refuses.
void set_attributes(support::Session& s, const std::string& path, uint16_t attributes);
pc::FarPtr current_dta(support::Session& s);
void set_dta(support::Session& s, pc::FarPtr area);

// Folder D of drive C, one entry of each kind beside "." and "..":
//   HID.TXT 22h, NOARC.TXT 00h, PLAIN.TXT 20h, RO.TXT 21h, SUBDIR 10h, SYS.TXT 24h.
void make_kinds_folder(support::Session& s);

// FINDFIRST with the arguments, then FINDNEXT until it yields "": every name in order.
std::vector<std::string> enumerate(support::Session& s, std::vector<rt::Argument> args);
// FINDNEXT until it yields "".
std::vector<std::string> rest_of_enumeration(support::Session& s);
double file_count(support::Session& s, std::vector<rt::Argument> args);

// A DOS whose find first (4Eh) and find next (4Fh) give one scripted answer a call, "no more files" once
// the script is used up. It keeps the transfer area (1Ah, 2Fh), reports version 5 (30h) and gives the last
// failure's code as the extended error (59h); it notes the specification and CX of each find first.
struct ScriptedDos {
  struct Answer {
    uint16_t failure = 0;  // 0: an entry, with this attribute and name
    uint8_t attribute = 0x20;
    std::string name;
  };
  static Answer entry(std::string name, uint8_t attribute = 0x20) { return {0, attribute, std::move(name)}; }
  static Answer fail(uint16_t code) { return {code, 0, {}}; }

  std::vector<Answer> answers;
  size_t next = 0;
  std::vector<std::string> specifications;
  std::vector<uint16_t> search_attributes;
  pc::FarPtr dta{0x0800, 0x0080};
  uint16_t last_failure = 0;

  void install(pc::Machine& m);

 private:
  void answer(pc::Machine& m, pc::Regs& r);
};

}  // namespace search_test
