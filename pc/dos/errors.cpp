#include "pc/dos/errors.hpp"

namespace pc::dos {

namespace {
struct Row {
  uint8_t code;
  uint8_t error_class;
  uint8_t action;
  uint8_t locus;
};

// Per code: a missing name is "not found" on the disk and the user can give another; a refused request on
// the disk is a permission problem the user can resolve; a bad handle, function or access code is the
// program's own error and it should stop; running out of handles or memory is a resource shortage.
constexpr Row kRows[] = {
    {error::kInvalidFunction, error_class::kApplication, error_action::kAbort, error_locus::kUnknown},
    {error::kFileNotFound, error_class::kNotFound, error_action::kPromptUser, error_locus::kBlockDevice},
    {error::kPathNotFound, error_class::kNotFound, error_action::kPromptUser, error_locus::kBlockDevice},
    {error::kTooManyOpenFiles, error_class::kOutOfResource, error_action::kAbort, error_locus::kUnknown},
    {error::kAccessDenied, error_class::kAuthorization, error_action::kPromptUser, error_locus::kBlockDevice},
    {error::kInvalidHandle, error_class::kApplication, error_action::kAbort, error_locus::kUnknown},
    {error::kInsufficientMemory, error_class::kOutOfResource, error_action::kAbort, error_locus::kMemory},
    {error::kInvalidAccessCode, error_class::kApplication, error_action::kAbort, error_locus::kUnknown},
    {error::kInvalidDrive, error_class::kNotFound, error_action::kPromptUser, error_locus::kBlockDevice},
    {error::kNotSameDevice, error_class::kUnknown, error_action::kPromptUser, error_locus::kBlockDevice},
    {error::kNoMoreFiles, error_class::kNotFound, error_action::kPromptUser, error_locus::kBlockDevice},
};
}  // namespace

ExtendedError extended_error_for(uint8_t code) {
  for (const Row& row : kRows) {
    if (row.code == code) return {code, row.error_class, row.action, row.locus};
  }
  return {code, error_class::kUnknown, error_action::kAbort, error_locus::kUnknown};
}

}  // namespace pc::dos
