#include "tests/extlib/dirs/dirs_fixture.hpp"

#include <cstdio>

#include "extlib/doserr/dos_error.hpp"
#include "pc/regs.hpp"

namespace dirs_test {

TwoDrives::TwoDrives() {
  c.mkdir("DATA/2024");
  c.write("LEDGER.DAT", "ledger");
  d.mkdir("WORK/DEEP");
  d.mkdir("OTHER");
}

pc::Profile TwoDrives::profile() const {
  pc::Profile p;
  p.drives['C'].host_dir = c.path();
  p.drives['D'].host_dir = d.path();
  p.current_drive = 'C';
  return p;
}

pc::FarPtr place(support::Session& s, const std::string& bytes) {
  const auto block = s.runtime().heap().allocate(static_cast<uint32_t>(bytes.size() + 1));
  s.memory().store(*block, bytes);
  s.memory().write8(*block + static_cast<uint16_t>(bytes.size()), 0);
  return *block;
}

std::string dos_cwd(support::Session& s, char drive) {
  const pc::FarPtr buffer = place(s, std::string(64, '\xAA'));
  pc::Regs r;
  r.set_ah(0x47);
  r.set_dl(static_cast<uint8_t>(drive - 'A' + 1));
  r.ds = buffer.seg;
  r.si = buffer.off;
  s.pc().dos().call(r);
  const std::string out = r.cf ? "(invalid drive)" : s.memory().cstring(buffer);
  s.runtime().heap().release(buffer);
  return out;
}

char dos_current_drive(support::Session& s) {
  pc::Regs r;
  r.set_ah(0x19);
  s.pc().dos().call(r);
  return static_cast<char>('A' + r.al());
}

bool dos_chdir(support::Session& s, const std::string& path) {
  const pc::FarPtr text = place(s, path);
  pc::Regs r;
  r.set_ah(0x3B);
  r.ds = text.seg;
  r.dx = text.off;
  s.pc().dos().call(r);
  s.runtime().heap().release(text);
  return !r.cf;
}

DosRecorder::DosRecorder(support::Session& s) {
  s.machine().set_vector(0x21, s.machine().add_rom_service([this, &s](pc::Regs& r) {
    DosCall c{r.ah(), r.dl(), ""};
    if (c.ah == 0x39 || c.ah == 0x3B) c.path = s.memory().cstring({r.ds, r.dx});
    calls_.push_back(c);
    s.pc().dos().call(r);
  }));
}

std::string DosRecorder::functions() const {
  std::string out;
  for (const DosCall& c : calls_) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", c.ah);
    if (!out.empty()) out += ' ';
    out += hex;
  }
  return out;
}

std::vector<std::string> DosRecorder::paths() const {
  std::vector<std::string> out;
  for (const DosCall& c : calls_) {
    if (c.ah == 0x39 || c.ah == 0x3B) out.push_back(c.path);
  }
  return out;
}

uint16_t last_error(support::Session& s) {
  return extlib::dos_last_error(s.lib());
}

}  // namespace dirs_test
