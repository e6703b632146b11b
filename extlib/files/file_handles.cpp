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
    pc::Regs r = files_dos::named(ax, name);
    r.cx = cx;
    files_dos::call(lib, r);
    if (!r.cf) return static_cast<int16_t>(r.ax);
    if (dos_report_error(lib, kind, r.ax, name) == 0) return kNoHandle;
  }
}

// Read and write: BX the handle, CX the count, DS:DX the buffer; AX the bytes moved.
uint16_t transfer(Library& lib, uint8_t ah, uint16_t handle, pc::FarPtr buffer, uint16_t count) {
  pc::Regs r = files_dos::named(files_dos::function(ah, 0), buffer);
  r.bx = handle;
  r.cx = count;
  return files_dos::call_or_record(lib, r) ? r.ax : uint16_t{0};
}

}  // namespace

int16_t file_open(Library& lib, pc::FarPtr name, uint16_t mode) {
  const uint8_t access = static_cast<uint8_t>(mode & 0xFF);
  return open_or_create(lib, kRetryOpen, name, files_dos::function(files_dos::kOpen, access), 0);
}

int16_t file_create(Library& lib, pc::FarPtr name, uint16_t attribute) {
  return open_or_create(lib, kRetryCreate, name, files_dos::function(files_dos::kCreate, 0), attribute);
}

uint16_t file_close(Library& lib, uint16_t handle) {
  lib.dos_error.last_code = 0;
  pc::Regs r;
  r.set_ah(files_dos::kClose);
  r.bx = handle;
  return files_dos::call_or_record(lib, r) ? 1 : 0;
}

// A short count (the end of the file) is no failure.
uint16_t file_read(Library& lib, uint16_t handle, pc::FarPtr buffer, uint16_t count) {
  lib.dos_error.last_code = 0;
  return transfer(lib, files_dos::kRead, handle, buffer, count);
}

// DOS takes a write of zero bytes as "cut or extend the file to the current position"; the library never
// asks for that, so such a write stops here. A short count (a full disk) is no failure.
uint16_t file_write(Library& lib, uint16_t handle, pc::FarPtr buffer, uint16_t count) {
  lib.dos_error.last_code = 0;
  if (count == 0) return 0;
  return transfer(lib, files_dos::kWrite, handle, buffer, count);
}

// CX:DX carries the offset, DX:AX the new position, each high word first.
int32_t file_seek(Library& lib, uint16_t handle, int32_t offset, uint16_t origin) {
  lib.dos_error.last_code = 0;
  const uint32_t bits = static_cast<uint32_t>(offset);
  pc::Regs r;
  r.ax = files_dos::function(files_dos::kSeek, static_cast<uint8_t>(origin & 0xFF));
  r.bx = handle;
  r.cx = static_cast<uint16_t>(bits >> 16);
  r.dx = static_cast<uint16_t>(bits & 0xFFFF);
  if (!files_dos::call_or_record(lib, r)) return kNoPosition;
  return static_cast<int32_t>((static_cast<uint32_t>(r.dx) << 16) | r.ax);
}

}  // namespace extlib
