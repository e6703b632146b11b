#pragma once

#include <cstdint>

#include "extlib/search/search_state.hpp"
#include "extlib/search/token.hpp"
#include "pc/far_ptr.hpp"

// Directory search and count over lists of DOS file specifications ("*.DAT;\PROG\*.EXE, A:SETUP.*"),
// through DOS's find first and find next in transfer areas of the library's own. Whatever transfer area
// is in force when a step starts is in force again when it returns, its contents untouched.
namespace extlib {

struct Library;

// The attribute word: bits 0-6 are the search attribute that DOS receives, the higher ones the library's.
namespace search_attr {
constexpr uint16_t kDosBits = 0x007F;    // what DOS receives in CX
constexpr uint16_t kAcceptAll = 0x0080;  // every entry that DOS returns
constexpr uint16_t kNoDotsInCount = 0x0100;
// With no bit asked for, an entry with any of these is passed over; the archive bit is no obstacle.
constexpr uint8_t kExcludedByDefault = 0x1F;  // directory, volume label, system, hidden, read-only
}  // namespace search_attr

// Whether an entry whose attribute byte DOS returned is taken under the attribute word (taken as 0 when
// negative): all with bit 80h; those sharing a bit with bits 0-6 when any is set; else plain files only.
bool search_accepts(uint16_t attribute, uint8_t entry_attribute);

// Make search_dta the transfer area, and give the former one back.
void dta_switch(Library& lib);
void dta_restore(Library& lib);
// Make count_dta the transfer area (unless it already is) and return its address; give the former back.
pc::FarPtr dta_private(Library& lib);
void dta_private_release(Library& lib);

// The first accepted entry of one specification: returns the name field of search_dta (empty when none)
// and, unless out is null, copies the name into out.
pc::FarPtr find_first(Library& lib, pc::FarPtr specification, int16_t attribute, pc::FarPtr out);
// The next accepted entry of the current specification, under search_attribute.
pc::FarPtr find_next(Library& lib, pc::FarPtr out);

// A new enumeration over the list's first 400 characters, specification after specification: the first
// name, or the empty text, in out. Returns out.
pc::FarPtr find_first_in_list(Library& lib, pc::FarPtr list, int16_t attribute, pc::FarPtr out);
// The next name of the enumeration, or the empty text once it is exhausted. Returns out.
pc::FarPtr find_next_in_list(Library& lib, pc::FarPtr out);

// The accepted entries of one specification, or -1 when DOS reports a failure other than the end of the
// directory. Counts are kept in 32 bits: a directory may hold more entries than a 16-bit count takes.
int32_t file_count_one(Library& lib, pc::FarPtr specification, int16_t attribute);
// The sum of the counts of the list's specifications, the failed ones passed over.
int32_t file_count_list(Library& lib, pc::FarPtr list, int16_t attribute);

// FINDFIRST(list [, attribute]) -> the first name, or "".
void FINDFIRST(Library& lib);
// FINDNEXT() -> the next name of the enumeration, or "".
void FINDNEXT(Library& lib);
// FILECOUNT(list [, attribute]) -> the number of accepted entries over the list.
void FILECOUNT(Library& lib);

}  // namespace extlib
