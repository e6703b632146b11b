#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/far_ptr.hpp"
#include "pc/profile.hpp"
#include "tests/support/session.hpp"
#include "tests/support/temp_dir.hpp"

namespace dirs_test {

// Two drives over fresh folders, C current:
//   C:\DATA\2024, C:\LEDGER.DAT (a file)
//   D:\WORK\DEEP, D:\OTHER
struct TwoDrives {
  support::TempDir c;
  support::TempDir d;

  TwoDrives();
  pc::Profile profile() const;
};

// What the modelled DOS is asked to do, straight through INT 21h: the oracle that the tests compare with.
std::string dos_cwd(support::Session& s, char drive);  // as function 47h gives it: "" at the root
char dos_current_drive(support::Session& s);
bool dos_chdir(support::Session& s, const std::string& path);

// The bytes and a terminator in a heap block of their own.
pc::FarPtr place(support::Session& s, const std::string& bytes);

// One INT 21h call as DOS saw it: the function, DL, and for 39h and 3Bh the path at DS:DX.
struct DosCall {
  uint8_t ah = 0;
  uint8_t dl = 0;
  std::string path;
};

// Puts a recorder in front of the modelled DOS, which still answers every call.
class DosRecorder {
 public:
  explicit DosRecorder(support::Session& s);
  const std::vector<DosCall>& calls() const { return calls_; }
  // The functions called, in order, as "19 47 3B 3B".
  std::string functions() const;
  // The paths of the 39h and 3Bh calls, in order.
  std::vector<std::string> paths() const;
  void clear() { calls_.clear(); }

 private:
  std::vector<DosCall> calls_;
};

uint16_t last_error(support::Session& s);

}  // namespace dirs_test
