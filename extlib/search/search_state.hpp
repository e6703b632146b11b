#pragma once

#include <cstdint>

#include "extlib/static_data.hpp"
#include "pc/far_ptr.hpp"

namespace extlib {

// The installer's directory enumeration between FINDFIRST and FINDNEXT, and the counter's own transfer
// area. The texts and transfer areas live in the library's static data, where DOS reads and writes them.
struct SearchState {
  static constexpr uint16_t kListCopySize = 401;
  static constexpr uint16_t kDtaSize = 43;
  static constexpr uint16_t kListTokenSize = 256;
  static constexpr uint16_t kCountTokenSize = 512;
  static constexpr uint16_t kResultSize = 128;

  pc::FarPtr list_copy;        // the list of the last FINDFIRST, at most 400 characters
  int16_t token_index = 0;     // number of the specification in use
  int16_t list_attribute = 0;  // the attribute word given to FINDFIRST
  pc::FarPtr search_dta;       // the enumeration's transfer area
  uint16_t search_attribute = 0;
  pc::FarPtr saved_dta;  // the transfer area in force when a search step began
  pc::FarPtr count_dta;  // the counter's transfer area
  pc::FarPtr count_saved_dta;
  uint8_t count_dta_active = 0;

  pc::FarPtr list_token;  // specification buffers of the enumeration and of the count
  pc::FarPtr count_token;
  pc::FarPtr first_result;  // result buffers of FINDFIRST and FINDNEXT
  pc::FarPtr next_result;

  void reserve(StaticData& data) {
    list_copy = data.reserve(kListCopySize);
    search_dta = data.reserve(kDtaSize);
    count_dta = data.reserve(kDtaSize);
    list_token = data.reserve(kListTokenSize);
    count_token = data.reserve(kCountTokenSize);
    first_result = data.reserve(kResultSize);
    next_result = data.reserve(kResultSize);
  }
};

}  // namespace extlib
