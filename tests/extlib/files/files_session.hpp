#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/files.hpp"
#include "extlib/library.hpp"
#include "tests/support/session.hpp"

namespace files_test {

struct DosVersion {
  uint8_t major;
  uint8_t minor;
};

// The versions whose error reporting differs: DOS 2 without the extended error, DOS 3 with it, and a later
// DOS.
constexpr DosVersion kDosVersions[] = {{2, 11}, {3, 30}, {5, 0}};

inline void PrintTo(const DosVersion& v, std::ostream* os) {
  *os << "DOS " << int{v.major} << "." << (v.minor < 10 ? "0" : "") << int{v.minor};
}

inline std::string version_name(const ::testing::TestParamInfo<DosVersion>& info) {
  return "Dos" + std::to_string(info.param.major) + std::to_string(info.param.minor);
}

inline pc::Profile profile_for(DosVersion v) {
  pc::Profile p;
  p.dos_major = v.major;
  p.dos_minor = v.minor;
  return p;
}

// A program that has just started on drive C, a fresh folder, under the DOS version of the test, with
// the calls that the file tests make over and over.
class FilesSession : public support::Session {
 public:
  explicit FilesSession(DosVersion v = {5, 0}) : support::Session(profile_for(v)) {
    spy([](pc::Regs&) { return false; });
  }

  double number(support::Callable fn, std::vector<rt::Argument> args, const char* name = "FUNCTION") {
    const rt::Value v = call(fn, std::move(args), name);
    EXPECT_TRUE(v.is_number()) << name;
    return v.number;
  }
  bool logical(support::Callable fn, std::vector<rt::Argument> args, const char* name = "FUNCTION") {
    const rt::Value v = call(fn, std::move(args), name);
    EXPECT_EQ(v.kind, rt::Value::Kind::kLogical) << name;
    return v.logical;
  }
  double ferror() { return number(extlib::FERROR, {}, "FERROR"); }

  double open(const std::string& name, int mode = 2) {
    return number(extlib::FOPEN, {support::text(name), support::num(mode)}, "FOPEN");
  }
  double create(const std::string& name) { return number(extlib::FCREATE, {support::text(name)}, "FCREATE"); }

  // The modelled DOS's own answer to function 4300h for a name, or -1 when it fails.
  int attributes(const std::string& name) {
    pc::Regs r;
    r.ax = 0x4300;
    with_name(name, r);
    return r.cf ? -1 : r.cx;
  }
  // Function 4301h of the modelled DOS; false when it refuses.
  bool set_attributes(const std::string& name, uint16_t word) {
    pc::Regs r;
    r.ax = 0x4301;
    r.cx = word;
    with_name(name, r);
    return !r.cf;
  }

  // Puts a service in front of the modelled DOS: it sees each INT 21h call's registers (and the memory
  // they point at) before DOS does, and may answer it instead by returning true.
  void spy(std::function<bool(pc::Regs&)> before) {
    machine().set_vector(0x21, machine().add_rom_service([this, before](pc::Regs& r) {
      if (before(r)) return;
      forward(r);
    }));
  }

 private:
  void forward(pc::Regs& r) { pc().dos().call(r); }

  void with_name(const std::string& name, pc::Regs& r) {
    const auto block = runtime().heap().allocate(static_cast<uint32_t>(name.size() + 1));
    ASSERT_TRUE(block.has_value());
    memory().store(*block, name);
    memory().write8(*block + static_cast<uint16_t>(name.size()), 0);
    r.ds = block->seg;
    r.dx = block->off;
    machine().intr(0x21, r);
    runtime().heap().release(*block);
  }
};

// A test run once under each DOS version.
class FilesByVersion : public ::testing::TestWithParam<DosVersion> {
 protected:
  FilesSession s{GetParam()};
};

}  // namespace files_test
