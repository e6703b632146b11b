#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

// The file routines: each makes the DOS handle call named beside it (two for the attribute changes). All
// but handles_free clear the last error code first and record DOS's code when DOS reports a failure; open
// and create then ask the retry hook, and start over while it answers non-zero.

// Function 3Dh with the low byte of mode as the access and sharing byte. The handle, or -1.
int16_t file_open(Library& lib, pc::FarPtr name, uint16_t mode);
// Function 3Ch with the whole attribute word: creates the file, or truncates it to length 0. The handle,
// or -1.
int16_t file_create(Library& lib, pc::FarPtr name, uint16_t attribute);
// Function 3Eh. 1, or 0.
uint16_t file_close(Library& lib, uint16_t handle);
// Function 41h. 1, or 0.
uint16_t file_delete(Library& lib, pc::FarPtr name);
// Function 56h. 1, or 0.
uint16_t file_rename(Library& lib, pc::FarPtr old_name, pc::FarPtr new_name);
// Function 3Fh, also for a count of 0. The bytes read (fewer than asked at the end of the file), or 0.
uint16_t file_read(Library& lib, uint16_t handle, pc::FarPtr buffer, uint16_t count);
// Function 40h; a count of 0 calls no DOS function and gives 0. The bytes written, or 0.
uint16_t file_write(Library& lib, uint16_t handle, pc::FarPtr buffer, uint16_t count);
// Function 42h with the low byte of origin (0 start, 1 current position, 2 end). The new position, or -1.
int32_t file_seek(Library& lib, uint16_t handle, int32_t offset, uint16_t origin);

// Functions 4300h and 4301h: the attribute word with mask's bits set (set non-zero) or cleared. 1, or 0.
uint16_t file_change_attr(Library& lib, pc::FarPtr name, uint16_t mask, uint16_t set);
// The read-only bit set, every other bit kept. 1, or 0.
uint16_t file_set_readonly(Library& lib, pc::FarPtr name);
// Bits 1 to 7 kept (hidden, system, archive and the rest of the low byte), all others cleared. 1, or 0.
uint16_t file_clear_readonly(Library& lib, pc::FarPtr name);

// The number of handles still free, 0 to 255, found by opening "nul" until DOS refuses; every handle is
// closed again, the last opened first. The last error code is neither cleared nor set.
uint16_t handles_free(Library& lib);

// FOPEN(name [, mode = 2]) -> handle or -1.
void FOPEN(Library& lib);
// FCREATE(name [, attribute = 0]) -> handle or -1.
void FCREATE(Library& lib);
// FREAD(handle, @text, count) -> bytes read into text, as a signed 16-bit number.
void FREAD(Library& lib);
// FWRITE(handle, text [, count = LEN(text)]) -> bytes written, as a signed 16-bit number.
void FWRITE(Library& lib);
// FSEEK(handle, offset [, origin = 0]) -> new position or -1.
void FSEEK(Library& lib);
// FCLOSE(handle) -> .T. when closed.
void FCLOSE(Library& lib);
// FERASE(name) -> .T. when deleted.
void FERASE(Library& lib);
// FRENAME(old, new) -> .T. when renamed.
void FRENAME(Library& lib);
// FSETATTR(name, mask [, set = 1]) -> .T. when the mask's bits were set (set non-zero) or cleared.
void FSETATTR(Library& lib);
// FPROTECT(name) -> .T. when the file was made read-only.
void FPROTECT(Library& lib);
// FUNPROTECT(name) -> .T. when read-only was taken off.
void FUNPROTECT(Library& lib);
// HANDLES() -> the number of file handles still free.
void HANDLES(Library& lib);

}  // namespace extlib
