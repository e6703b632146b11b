#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/far_ptr.hpp"
#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::ems {

// The head of a DOS character device driver, as the expanded-memory manager carries it at offset 0 of its
// segment. Programs find the manager by comparing the name field with "EMMXXXX0".
struct DeviceHeader {
  uint16_t next_offset;  // FFFFh:FFFFh: the last driver of the chain
  uint16_t next_segment;
  uint16_t attributes;
  uint16_t strategy;  // offsets of the request entries that DOS calls
  uint16_t interrupt;
  uint8_t name[8];  // blank-padded, no terminator
};
static_assert(sizeof(DeviceHeader) == 18);
static_assert(offsetof(DeviceHeader, name) == 0x0A);

constexpr uint8_t kEmsInterrupt = 0x67;
constexpr char kDeviceName[8] = {'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};

constexpr uint16_t kAttrCharacterDevice = 0x8000;
constexpr uint16_t kRequestEntryOffset = 0x0012;  // a far return: DOS's requests are not modelled
constexpr uint16_t kInt67EntryOffset = 0x0014;    // the INT 67h handler, in the driver's own segment

// Status bytes that the manager returns in AH.
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusUndefinedFunction = 0x84;

// Functions (AH).
constexpr uint8_t kGetPageCounts = 0x42;

// With the profile's page count above 0: writes the device header into kEmsDriverSegment, places the
// INT 67h handler in that segment and points the vector at it. With 0 pages there is no driver and the
// INT 67h vector stays null.
void install_ems_driver(Machine& m, const Profile& p);

}  // namespace pc::ems
