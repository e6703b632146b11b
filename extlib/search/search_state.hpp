#pragma once

#include <cstdint>

#include "extlib/static_data.hpp"
#include "pc/far_ptr.hpp"

namespace extlib {

// The transfer area as DOS's find first and find next (INT 21h functions 4Eh and 4Fh) fill it: DOS keeps
// its own search state in the first 21 bytes, the entry found follows.
namespace dta {
constexpr uint16_t kSearchStateSize = 0x15;
constexpr uint16_t kAttribute = 0x15;
constexpr uint16_t kTime = 0x16;
constexpr uint16_t kDate = 0x18;
constexpr uint16_t kSize = 0x1A;  // 32 bits
constexpr uint16_t kName = 0x1E;  // without a path, at most 12 characters, zero-terminated
constexpr uint16_t kNameField = 13;
constexpr uint16_t kAreaSize = 43;
}  // namespace dta
static_assert(dta::kAttribute == dta::kSearchStateSize);
static_assert(dta::kName + dta::kNameField == dta::kAreaSize);

// The installer's directory enumeration between FINDFIRST and FINDNEXT, and the counter's own transfer
// area. The texts and transfer areas live in the library's static data, where DOS reads and writes them.
struct SearchState {
  static constexpr uint16_t kListCopySize = 401;  // 400 characters and a terminator
  static constexpr uint16_t kDtaSize = dta::kAreaSize;
  static constexpr uint16_t kListTokenSize = 256;
  static constexpr uint16_t kCountTokenSize = 512;
  static constexpr uint16_t kResultSize = 128;

  pc::FarPtr list_copy;           // the list of the last FINDFIRST, at most 400 characters
  int16_t token_index = 0;        // number of the specification in use
  int16_t list_attribute = 0;     // the attribute word given to FINDFIRST, as given
  pc::FarPtr search_dta;          // the enumeration's transfer area
  uint16_t search_attribute = 0;  // of the current specification's search, a negative word taken as 0
  pc::FarPtr saved_dta;           // the transfer area in force when a search step began
  pc::FarPtr count_dta;           // the counter's transfer area
  pc::FarPtr count_saved_dta;
  uint8_t count_dta_active = 0;
  // 1 while search_dta holds a search that DOS started for the present enumeration (its find first found an
  // entry, or reached the end of the directory), so that find next has something of this list to continue.
  uint8_t search_open = 0;

  pc::FarPtr spec_list_delimiters;  // " ;,": what separates the specifications of a list
  pc::FarPtr list_token;            // specification buffers of the enumeration and of the count
  pc::FarPtr count_token;
  pc::FarPtr first_result;  // result buffers of FINDFIRST and FINDNEXT
  pc::FarPtr next_result;

  void reserve(StaticData& data) {
    list_copy = data.reserve(kListCopySize);
    search_dta = data.reserve(kDtaSize);
    count_dta = data.reserve(kDtaSize);
    spec_list_delimiters = data.text(" ;,");
    list_token = data.reserve(kListTokenSize);
    count_token = data.reserve(kCountTokenSize);
    first_result = data.reserve(kResultSize);
    next_result = data.reserve(kResultSize);
  }
};

}  // namespace extlib
