#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/dos_call.hpp"
#include "extlib/files/files.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {

constexpr int16_t kNoHandle = -1;
constexpr int32_t kNoPosition = -1;

// Open and create: each try clears the last code and makes the call; a failure is recorded and offered to
// the retry hook, whose non-zero answer tries again, as often as it asks.
int16_t open_or_create(Library& lib, uint16_t kind, pc::FarPtr name, uint16_t ax, uint16_t cx) {
  for (;;) {
    lib.dos_error.last_code = 0;
    pc::Regs r;
    r.ax = ax;
    r.cx = cx;
    r.ds = name.seg;
    r.dx = name.off;
    files_dos::call(lib, r);
    if (!r.cf) return static_cast<int16_t>(r.ax);
    if (dos_report_error(lib, kind, r.ax, name) == 0) return kNoHandle;
  }
}

uint16_t function(uint8_t ah, uint8_t al) {
  return static_cast<uint16_t>((ah << 8) | al);
}

}  // namespace

int16_t file_open(Library& lib, pc::FarPtr name, uint16_t mode) {
  const uint8_t access = static_cast<uint8_t>(mode & 0xFF);
  return open_or_create(lib, kRetryOpen, name, function(files_dos::kOpen, access), 0);
}

int16_t file_create(Library& lib, pc::FarPtr name, uint16_t attribute) {
  return open_or_create(lib, kRetryCreate, name, function(files_dos::kCreate, 0), attribute);
}

uint16_t file_close(Library& lib, uint16_t handle) {
  lib.dos_error.last_code = 0;
  pc::Regs r;
  r.set_ah(files_dos::kClose);
  r.bx = handle;
  files_dos::call(lib, r);
  if (r.cf) {
    dos_record_error(lib, r.ax);
    return 0;
  }
  return 1;
}

// A short count (the end of the file) is no failure.
uint16_t file_read(Library& lib, uint16_t handle, pc::FarPtr buffer, uint16_t count) {
  lib.dos_error.last_code = 0;
  pc::Regs r;
  r.set_ah(files_dos::kRead);
  r.bx = handle;
  r.cx = count;
  r.ds = buffer.seg;
  r.dx = buffer.off;
  files_dos::call(lib, r);
  if (r.cf) {
    dos_record_error(lib, r.ax);
    return 0;
  }
  return r.ax;
}

// DOS takes a write of zero bytes as "cut or extend the file to the current position"; the library never
// asks for that, so such a write stops here. A short count (a full disk) is no failure.
uint16_t file_write(Library& lib, uint16_t handle, pc::FarPtr buffer, uint16_t count) {
  lib.dos_error.last_code = 0;
  if (count == 0) return 0;
  pc::Regs r;
  r.set_ah(files_dos::kWrite);
  r.bx = handle;
  r.cx = count;
  r.ds = buffer.seg;
  r.dx = buffer.off;
  files_dos::call(lib, r);
  if (r.cf) {
    dos_record_error(lib, r.ax);
    return 0;
  }
  return r.ax;
}

// CX:DX carries the offset, DX:AX the new position, each high word first.
int32_t file_seek(Library& lib, uint16_t handle, int32_t offset, uint16_t origin) {
  lib.dos_error.last_code = 0;
  const uint32_t bits = static_cast<uint32_t>(offset);
  pc::Regs r;
  r.ax = function(files_dos::kSeek, static_cast<uint8_t>(origin & 0xFF));
  r.bx = handle;
  r.cx = static_cast<uint16_t>(bits >> 16);
  r.dx = static_cast<uint16_t>(bits & 0xFFFF);
  files_dos::call(lib, r);
  if (r.cf) {
    dos_record_error(lib, r.ax);
    return kNoPosition;
  }
  return static_cast<int32_t>((static_cast<uint32_t>(r.dx) << 16) | r.ax);
}

}  // namespace extlib
