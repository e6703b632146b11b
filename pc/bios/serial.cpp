#include "pc/bios/serial.hpp"

#include <array>
#include <cstdio>
#include <memory>

#include "pc/bios/bios_data_area.hpp"

namespace pc::bios {

namespace {

// What lies behind the four ports: where the bytes go and when a port stops answering.
class SerialLines {
 public:
  explicit SerialLines(const Profile& p) : timeout_at_(p.com_timeout) {
    for (size_t i = 0; i < kSerialCount; ++i) {
      if (!p.com_files[i].empty()) files_[i] = std::fopen(p.com_files[i].c_str(), "wb");
    }
  }
  ~SerialLines() {
    for (std::FILE* f : files_) {
      if (f != nullptr) std::fclose(f);
    }
  }
  SerialLines(const SerialLines&) = delete;
  SerialLines& operator=(const SerialLines&) = delete;

  // False when this byte is the one on which the port times out; it is then not written.
  bool send(uint16_t port, uint8_t byte) {
    ++sent_[port];
    if (timeout_at_[port] != 0 && sent_[port] == timeout_at_[port]) return false;
    if (files_[port] != nullptr) {
      std::fputc(byte, files_[port]);
      std::fflush(files_[port]);  // what a port received is on the host at once, however the run ends
    }
    return true;
  }

 private:
  std::array<std::FILE*, kSerialCount> files_{};
  std::array<uint32_t, kSerialCount> timeout_at_;
  std::array<uint64_t, kSerialCount> sent_{};
};

}  // namespace

void install_serial_ports(Machine& m, const Profile& p) {
  Memory& mem = m.memory();
  auto lines = std::make_shared<SerialLines>(p);
  m.set_vector(kSerialInterrupt, m.add_rom_service([&mem, lines](Regs& r) {
    if (r.ah() != kSerialSendCharacter) return;
    if (r.dx >= kSerialCount) return;
    if (mem.read16(bda::at(static_cast<uint16_t>(bda::kComBase + 2 * r.dx))) == 0) return;
    r.set_ah(lines->send(r.dx, r.al()) ? kLineTransmitterEmpty : kLineTimeOut);
  }));
}

}  // namespace pc::bios
