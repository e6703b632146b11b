#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pc/modelled_pc.hpp"
#include "pc/profile.hpp"
#include "tests/support/temp_dir.hpp"

namespace dostest {

// What a carry-flag function answered.
struct Outcome {
  bool cf;
  uint16_t ax;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};
inline Outcome ok(uint16_t ax) {
  return {false, ax};
}
inline Outcome err(uint16_t code) {
  return {true, code};
}
std::ostream& operator<<(std::ostream& os, const Outcome& o);

struct Version {
  uint8_t major;
  uint8_t minor;
};
std::string version_name(const Version& v);

// A modelled PC whose drives C and D are fresh folders, as a program has it when it has just started, with
// helpers that make INT 21h calls with the registers DOS documents.
class DosMachine {
 public:
  explicit DosMachine(Version v = {5, 0}, const std::function<void(pc::Profile&)>& adjust = {});

  support::TempDir c;
  support::TempDir d;
  pc::Profile profile;
  std::unique_ptr<pc::ModelledPc> pc;

  pc::Memory& memory() { return pc->machine().memory(); }
  pc::Regs int21(pc::Regs r);
  // A zero-terminated text in scratch memory; each call takes a fresh place.
  pc::FarPtr text(const std::string& s);
  pc::FarPtr buffer(uint16_t size);

  Outcome create(const std::string& name, uint16_t attributes = 0);
  Outcome open(const std::string& name, uint8_t mode);
  Outcome close(uint16_t handle);
  Outcome write(uint16_t handle, const std::string& data);
  Outcome read(uint16_t handle, uint16_t count, std::string* data = nullptr);
  // DX:AX of the answer as one value when it did not fail.
  Outcome seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t* position = nullptr);
  Outcome remove(const std::string& name);
  Outcome rename(const std::string& from, const std::string& to);
  Outcome get_attributes(const std::string& name, uint16_t* attributes = nullptr);
  Outcome set_attributes(const std::string& name, uint16_t attributes);
  Outcome mkdir(const std::string& name);
  Outcome chdir(const std::string& name);
  Outcome getcwd(uint8_t drive, std::string* text = nullptr);
  pc::Regs extended_error();
  // 4Eh with the attribute word, 4Fh, and the transfer area's address (2Fh, 1Ah).
  pc::Regs find_first(const std::string& pattern, uint16_t attributes);
  pc::Regs find_next();
  pc::FarPtr dta();
  void set_dta(pc::FarPtr p);
  // Hidden, system and archive of a file of drive C as the host keeps them, e.g. "0x06".
  void keep_attributes(const std::string& name, const char* value);

 private:
  // AX, and DS:DX at the name in scratch memory.
  pc::Regs named(uint16_t ax, const std::string& name);
  Outcome carry(pc::Regs r);
  uint16_t next_text_ = 0;
};

constexpr uint16_t kScratchSegment = 0x5000;

}  // namespace dostest
