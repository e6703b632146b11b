#pragma once

#include <cstdint>

#include "extlib/doserr/dos_error_record.hpp"
#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

// Kinds of call that consult the retry hook.
constexpr uint16_t kRetryOpen = 0;
constexpr uint16_t kRetryCreate = 1;

uint16_t dos_last_error(Library& lib);
uint16_t dos_last_error_class(Library& lib);
uint16_t dos_last_error_action(Library& lib);
uint16_t dos_last_error_locus(Library& lib);

// Records a failed DOS call's code. From DOS 3 on, DOS's extended error replaces it, with its class,
// suggested action and locus. Returns the code recorded.
uint16_t dos_record_error(Library& lib, uint16_t code);

// Records the code, then asks the retry hook, if one is installed, with DOS's own code for the failed call.
// Returns the hook's answer (non-zero: try again), 0 without a hook.
uint16_t dos_report_error(Library& lib, uint16_t kind, uint16_t code, pc::FarPtr name);

RetryHook dos_set_error_hook(Library& lib, RetryHook hook);  // returns the hook it replaces
const RetryHook& dos_get_error_hook(Library& lib);

// Four settings that the library keeps and reads nowhere; each returns the value it had before.
int16_t lib_setting_1(Library& lib, int16_t n);  // stores n >= 0
int16_t lib_setting_2(Library& lib, int16_t n);  // stores n >= 0, held within 1 to 2048
int16_t lib_setting_3(Library& lib, int16_t n);  // stores any n but -2
int16_t lib_setting_4(Library& lib, int16_t n);  // stores any n but -2

// FERROR() -> the last error code.
void FERROR(Library& lib);

}  // namespace extlib
