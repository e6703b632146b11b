#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"
#include "extlib/search/search.hpp"

namespace extlib {

namespace {

// The list and the attribute word: a list that is missing or not text is empty, and the word is read
// only when a second position was passed.
struct ListArguments {
  pc::FarPtr list;
  int16_t attribute;
};

ListArguments list_arguments(Library& lib) {
  const uint16_t passed = lib.host.arg_count(0);
  return {arg_text_or_empty(lib, 1), passed > 1 ? lib.host.arg_int(2) : int16_t{0}};
}

}  // namespace

void FINDFIRST(Library& lib) {
  const ListArguments a = list_arguments(lib);
  lib.host.post_text(find_first_in_list(lib, a.list, a.attribute, lib.search.first_result));
}

void FINDNEXT(Library& lib) {
  lib.host.post_text(find_next_in_list(lib, lib.search.next_result));
}

void FILECOUNT(Library& lib) {
  const ListArguments a = list_arguments(lib);
  lib.host.post_long(file_count_list(lib, a.list, a.attribute));
}

}  // namespace extlib
