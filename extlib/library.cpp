#include "extlib/library.hpp"

namespace extlib {

Library::Library(pc::Machine& m, host::ExtensionInterface& h, const LinkInfo& l)
    : machine(m), host(h), link(l), data(m.memory(), l.data_area, l.data_size) {
  empty_text = data.text("");
  files.reserve(data);
  dirs.reserve(data);
  search.reserve(data);
}

}  // namespace extlib
