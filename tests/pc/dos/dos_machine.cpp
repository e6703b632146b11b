#include "tests/pc/dos/dos_machine.hpp"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstring>
#include <ostream>

#include "pc/memory_map.hpp"

namespace dostest {

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s AX=%04X", o.cf ? "CF" : "NC", o.ax);
  return os << buf;
}

std::string version_name(const Version& v) {
  return "Dos" + std::to_string(v.major) + "_" + std::to_string(v.minor);
}

DosMachine::DosMachine(Version v, const std::function<void(pc::Profile&)>& adjust) {
  profile.dos_major = v.major;
  profile.dos_minor = v.minor;
  profile.drives['C'].host_dir = c.path();
  profile.drives['D'].host_dir = d.path();
  if (adjust) adjust(profile);
  pc = std::make_unique<pc::ModelledPc>(
      profile, pc::ProgramImage{"TEST", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0x10}});
}

pc::Regs DosMachine::int21(pc::Regs r) {
  pc->machine().intr(0x21, r);
  return r;
}

pc::FarPtr DosMachine::text(const std::string& s) {
  const pc::FarPtr p{kScratchSegment, next_text_};
  memory().store(p, s);
  memory().write8(p + static_cast<uint16_t>(s.size()), 0);
  next_text_ = static_cast<uint16_t>(next_text_ + s.size() + 1);
  return p;
}

pc::FarPtr DosMachine::buffer(uint16_t size) {
  return text(std::string(size, '\0'));
}

pc::Regs DosMachine::named(uint16_t ax, const std::string& name) {
  const pc::FarPtr p = text(name);
  pc::Regs r;
  r.ax = ax;
  r.ds = p.seg;
  r.dx = p.off;
  return r;
}

Outcome DosMachine::carry(pc::Regs r) {
  const pc::Regs out = int21(r);
  return {out.cf, out.ax};
}

Outcome DosMachine::create(const std::string& name, uint16_t attributes) {
  pc::Regs r = named(0x3C00, name);
  r.cx = attributes;
  return carry(r);
}

Outcome DosMachine::open(const std::string& name, uint8_t mode) {
  const pc::FarPtr p = text(name);
  pc::Regs r;
  r.ax = static_cast<uint16_t>(0x3D00 | mode);
  r.ds = p.seg;
  r.dx = p.off;
  return carry(r);
}

Outcome DosMachine::close(uint16_t handle) {
  pc::Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  return carry(r);
}

Outcome DosMachine::write(uint16_t handle, const std::string& data) {
  pc::Regs r = named(0x4000, data);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(data.size());
  return carry(r);
}

Outcome DosMachine::read(uint16_t handle, uint16_t count, std::string* data) {
  const pc::FarPtr p = buffer(count);
  pc::Regs r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = count;
  r.ds = p.seg;
  r.dx = p.off;
  const Outcome o = carry(r);
  if (data != nullptr && !o.cf) {
    const std::vector<uint8_t> bytes = memory().bytes_at(p, o.ax);
    data->assign(bytes.begin(), bytes.end());
  }
  return o;
}

Outcome DosMachine::seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t* position) {
  const uint32_t u = static_cast<uint32_t>(offset);
  pc::Regs r;
  r.ax = static_cast<uint16_t>(0x4200 | origin);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(u >> 16);
  r.dx = static_cast<uint16_t>(u & 0xFFFF);
  const pc::Regs out = int21(r);
  if (position != nullptr && !out.cf) *position = (static_cast<uint32_t>(out.dx) << 16) | out.ax;
  return {out.cf, out.ax};
}

Outcome DosMachine::remove(const std::string& name) {
  pc::Regs r = named(0x4100, name);
  return carry(r);
}

Outcome DosMachine::rename(const std::string& from, const std::string& to) {
  const pc::FarPtr a = text(from);
  const pc::FarPtr b = text(to);
  pc::Regs r;
  r.ax = 0x5600;
  r.ds = a.seg;
  r.dx = a.off;
  r.es = b.seg;
  r.di = b.off;
  return carry(r);
}

Outcome DosMachine::get_attributes(const std::string& name, uint16_t* attributes) {
  pc::Regs r = named(0x4300, name);
  const pc::Regs out = int21(r);
  if (attributes != nullptr && !out.cf) *attributes = out.cx;
  return {out.cf, out.ax};
}

Outcome DosMachine::set_attributes(const std::string& name, uint16_t attributes) {
  pc::Regs r = named(0x4301, name);
  r.cx = attributes;
  return carry(r);
}

Outcome DosMachine::mkdir(const std::string& name) {
  pc::Regs r = named(0x3900, name);
  return carry(r);
}

Outcome DosMachine::chdir(const std::string& name) {
  pc::Regs r = named(0x3B00, name);
  return carry(r);
}

Outcome DosMachine::getcwd(uint8_t drive, std::string* out) {
  const pc::FarPtr p = buffer(64);
  memory().store(p, std::string(64, '\xAA'));
  pc::Regs r;
  r.ax = 0x4700;
  r.dx = drive;
  r.ds = p.seg;
  r.si = p.off;
  const Outcome o = carry(r);
  if (out != nullptr && !o.cf) *out = memory().cstring(p, 64);
  return o;
}

pc::Regs DosMachine::extended_error() {
  pc::Regs r;
  r.ax = 0x5900;
  r.bx = 0;
  return int21(r);
}

pc::Regs DosMachine::find_first(const std::string& pattern, uint16_t attributes) {
  pc::Regs r = named(0x4E00, pattern);
  r.cx = attributes;
  return int21(r);
}

pc::Regs DosMachine::find_next() {
  pc::Regs r;
  r.ax = 0x4F00;
  return int21(r);
}

pc::FarPtr DosMachine::dta() {
  pc::Regs r;
  r.ax = 0x2F00;
  r = int21(r);
  return {r.es, r.bx};
}

void DosMachine::set_dta(pc::FarPtr p) {
  pc::Regs r;
  r.ax = 0x1A00;
  r.ds = p.seg;
  r.dx = p.off;
  int21(r);
}

void DosMachine::keep_attributes(const std::string& name, const char* value) {
  ASSERT_EQ(::setxattr(c.file(name).c_str(), "user.DOSATTRIB", value, std::strlen(value), 0), 0);
}

}  // namespace dostest
