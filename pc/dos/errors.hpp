#pragma once

#include <cstdint>

// DOS's error codes as the handle functions return them in AX with the carry flag set, and the extended
// error information that function 59h gives for each from DOS 3.0 on.
namespace pc::dos {

namespace error {
constexpr uint8_t kNone = 0x00;
constexpr uint8_t kInvalidFunction = 0x01;
constexpr uint8_t kFileNotFound = 0x02;
constexpr uint8_t kPathNotFound = 0x03;
constexpr uint8_t kTooManyOpenFiles = 0x04;
constexpr uint8_t kAccessDenied = 0x05;
constexpr uint8_t kInvalidHandle = 0x06;
constexpr uint8_t kInsufficientMemory = 0x08;
constexpr uint8_t kInvalidAccessCode = 0x0C;
constexpr uint8_t kInvalidDrive = 0x0F;
constexpr uint8_t kNotSameDevice = 0x11;
constexpr uint8_t kNoMoreFiles = 0x12;
}  // namespace error

// Error classes, suggested actions and loci of function 59h.
namespace error_class {
constexpr uint8_t kOutOfResource = 0x01;
constexpr uint8_t kAuthorization = 0x03;
constexpr uint8_t kApplication = 0x07;
constexpr uint8_t kNotFound = 0x08;
constexpr uint8_t kUnknown = 0x0D;
}  // namespace error_class

namespace error_action {
constexpr uint8_t kPromptUser = 0x03;
constexpr uint8_t kAbort = 0x04;
}  // namespace error_action

namespace error_locus {
constexpr uint8_t kUnknown = 0x01;
constexpr uint8_t kBlockDevice = 0x02;
constexpr uint8_t kMemory = 0x05;
}  // namespace error_locus

// What function 59h reports about the last failed call.
struct ExtendedError {
  uint8_t code = error::kNone;
  uint8_t error_class = 0;
  uint8_t action = 0;
  uint8_t locus = 0;
};

// The class, action and locus that DOS's tables give for a code.
ExtendedError extended_error_for(uint8_t code);

}  // namespace pc::dos
