#pragma once

#include <cstdint>

namespace extlib {

struct Library;

// The DOS version as major x 100 + minor (330 for DOS 3.30), from INT 21h function 30h.
uint16_t dos_version_number(Library& lib);

// 1 when an expanded-memory driver is there, found by its device name at offset 0Ah of the INT 67h
// vector's segment; 0 otherwise. Once a probe has found none, no further probe is made. Every call leaves
// the complement of its result in the status (-2 or -1).
uint16_t ems_present(Library& lib);

// Stores the status byte that the expanded-memory driver returned in the high byte of word, sign-extended
// (80h gives -128), and returns it.
int16_t ems_set_status(Library& lib, uint16_t word);
int16_t ems_get_status(Library& lib);

// 255 when serial port `port` (1 = COM1) is installed: counted in the equipment word, one of the four
// that the BIOS data area lists, with a base I/O address there; 0 otherwise.
uint16_t com_port_present(Library& lib, int16_t port);

// CPUTYPE() -> 8086, 80186, 80286 or 80386 (also for any later processor).
void CPUTYPE(Library& lib);
// DOSVERS() -> the DOS version, 3.30 under DOS 3.30.
void DOSVERS(Library& lib);
// DOSMEM() -> kilobytes of conventional memory.
void DOSMEM(Library& lib);
// FRE() -> bytes in the largest free DOS memory block.
void FRE(Library& lib);
// EXPMEM() -> kilobytes of expanded memory, 0 without a driver.
void EXPMEM(Library& lib);
// ISEMS() -> .T. when an expanded-memory driver is present.
void ISEMS(Library& lib);
// ISPRINTER([port]) -> .T. when the printer on LPT1-LPT3 (default 1) is ready: not busy and selected.
void ISPRINTER(Library& lib);
// PRNSTATUS([port]) -> the printer's status code, 0 to 4, or -1.
void PRNSTATUS(Library& lib);
// COMOUT(text [, port]) -> .T. when every byte of text went out on COM1-COM4 (default 1).
void COMOUT(Library& lib);
// CHRFOUND(chars, text) -> .T. when every character of chars occurs in text.
void CHRFOUND(Library& lib);

}  // namespace extlib
