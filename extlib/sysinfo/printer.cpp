#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kPrinterInterrupt = 0x17;
constexpr uint8_t kReadPrinterStatus = 0x02;
constexpr int16_t kLastPrinterPort = 3;  // LPT3

// Status bytes (INT 17h function 02h, AH): bit 7 not busy, 6 acknowledge, 5 out of paper, 4 selected,
// 3 I/O error, 0 time-out.
constexpr uint8_t kReady = 0x90;  // not busy, selected

struct StatusCode {
  uint8_t status;
  int32_t code;
};
constexpr StatusCode kStatusCodes[] = {
    {kReady, 0},  // ready
    {0x18, 1},    // selected, I/O error: busy
    {0xC8, 2},    // not busy, acknowledge, I/O error
    {0x38, 3},    // out of paper, selected, I/O error: busy
    {0x30, 4},    // out of paper, selected: busy
};
constexpr int32_t kUnknownStatus = -1;

// The port from argument 1 when one was passed (a NIL or non-numeric one reads as 0), else LPT1.
int16_t printer_port(Library& lib) {
  if (lib.host.arg_count(0) >= 1) return lib.host.arg_int(1);
  return 1;
}

bool printer_port_valid(int16_t port) {
  return port >= 1 && port <= kLastPrinterPort;
}

uint8_t printer_status(Library& lib, int16_t port) {
  pc::Regs r;
  r.set_ah(kReadPrinterStatus);
  r.dx = static_cast<uint16_t>(port - 1);
  lib.machine.intr(kPrinterInterrupt, r);
  return r.ah();
}
}  // namespace

void ISPRINTER(Library& lib) {
  const int16_t port = printer_port(lib);
  if (!printer_port_valid(port)) {
    lib.host.post_logical(0);
    return;
  }
  lib.host.post_logical(printer_status(lib, port) == kReady ? 1 : 0);
}

void PRNSTATUS(Library& lib) {
  const int16_t port = printer_port(lib);
  if (!printer_port_valid(port)) {
    lib.host.post_long(kUnknownStatus);
    return;
  }
  const uint8_t status = printer_status(lib, port);
  int32_t code = kUnknownStatus;
  for (const StatusCode& s : kStatusCodes) {
    if (s.status == status) code = s.code;
  }
  lib.host.post_long(code);
}

}  // namespace extlib
