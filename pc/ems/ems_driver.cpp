#include "pc/ems/ems_driver.hpp"

#include "pc/memory_map.hpp"

namespace pc::ems {

namespace {
constexpr uint8_t kFarReturn = 0xCB;

constexpr uint16_t field(size_t offset) {
  return static_cast<uint16_t>(offset);
}

void write_header(Memory& mem, FarPtr at, const DeviceHeader& h) {
  mem.write16(at + field(offsetof(DeviceHeader, next_offset)), h.next_offset);
  mem.write16(at + field(offsetof(DeviceHeader, next_segment)), h.next_segment);
  mem.write16(at + field(offsetof(DeviceHeader, attributes)), h.attributes);
  mem.write16(at + field(offsetof(DeviceHeader, strategy)), h.strategy);
  mem.write16(at + field(offsetof(DeviceHeader, interrupt)), h.interrupt);
  for (uint16_t i = 0; i < sizeof h.name; ++i)
    mem.write8(at + static_cast<uint16_t>(field(offsetof(DeviceHeader, name)) + i), h.name[i]);
}

// Nothing allocates pages in this model, so the free pages always equal the total.
void ems_call(uint16_t total_pages, Regs& r) {
  switch (r.ah()) {
    case kGetPageCounts:  // GET NUMBER OF PAGES
      r.bx = total_pages;
      r.dx = total_pages;
      r.set_ah(kStatusOk);
      return;
    default:
      r.set_ah(kStatusUndefinedFunction);
      return;
  }
}
}  // namespace

void install_ems_driver(Machine& m, const Profile& p) {
  if (p.ems_pages == 0) return;
  const uint16_t seg = memory_map::kEmsDriverSegment;
  DeviceHeader h{0xFFFF, 0xFFFF, kAttrCharacterDevice, kRequestEntryOffset, kRequestEntryOffset, {}};
  for (size_t i = 0; i < sizeof h.name; ++i)
    h.name[i] = static_cast<uint8_t>(kDeviceName[i]);
  write_header(m.memory(), {seg, 0}, h);
  m.memory().write8({seg, kRequestEntryOffset}, kFarReturn);

  const FarPtr entry{seg, kInt67EntryOffset};
  const uint16_t pages = p.ems_pages;
  m.add_service(entry, [pages](Regs& r) { ems_call(pages, r); });
  m.set_vector(kEmsInterrupt, entry);
}

}  // namespace pc::ems
