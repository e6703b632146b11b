#include "extlib/files/files.hpp"
#include "extlib/host/extension_interface.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {

constexpr uint16_t kDefaultOpenMode = 2;  // read and write
constexpr uint16_t kDefaultAttribute = 0;
constexpr uint16_t kDefaultOrigin = 0;  // from the start

// Handles, modes, counts and origins come as 16-bit signed numbers and reach DOS as their 16 bits.
uint16_t word_arg(Library& lib, uint16_t n) {
  return static_cast<uint16_t>(lib.host.arg_int(n));
}

// A byte count of 32768 to 65535 reaches the compiled code as the count less 65536.
int32_t signed_count(uint16_t count) {
  return static_cast<int32_t>(static_cast<int16_t>(count));
}

// The characters of text argument n: 0 when the argument is not text, so that nothing beyond the text's
// own bytes is ever read or written.
uint16_t text_length(Library& lib, uint16_t n) {
  return lib.host.arg_text(n).is_null() ? uint16_t{0} : lib.host.arg_text_length(n);
}

}  // namespace

void FOPEN(Library& lib) {
  const uint16_t mode = lib.host.arg_count(0) < 2 ? kDefaultOpenMode : word_arg(lib, 2);
  lib.host.post_int(file_open(lib, arg_text_or_empty(lib, 1), mode));
}

void FCREATE(Library& lib) {
  const uint16_t attribute = lib.host.arg_count(0) < 2 ? kDefaultAttribute : word_arg(lib, 2);
  lib.host.post_int(file_create(lib, arg_text_or_empty(lib, 1), attribute));
}

// The bytes go into the characters of the caller's text, at most as many as it holds. Only a text passed
// by reference is the caller's own to overwrite; a text passed by value may share its bytes with other
// variables, so it takes none, like an argument that is not text: the count becomes 0 and DOS reads
// nothing, which leaves the file position where it was. Reading into a copy instead would consume bytes
// of the file that the caller never gets.
void FREAD(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  const uint16_t handle = word_arg(lib, 1);
  const bool own_text = (host.arg_count(2) & host::kTypeByReference) != 0;
  const uint16_t room = own_text ? text_length(lib, 2) : uint16_t{0};
  uint16_t count = word_arg(lib, 3);
  if (count > room) count = room;
  host.post_long(signed_count(file_read(lib, handle, arg_text_or_empty(lib, 2), count)));
}

// The count defaults to the text's length and never exceeds it.
void FWRITE(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  const uint16_t handle = word_arg(lib, 1);
  const uint16_t length = text_length(lib, 2);
  uint16_t count = host.arg_count(0) < 3 ? length : word_arg(lib, 3);
  if (count > length) count = length;
  host.post_long(signed_count(file_write(lib, handle, arg_text_or_empty(lib, 2), count)));
}

void FSEEK(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  const uint16_t origin = host.arg_count(0) < 3 ? kDefaultOrigin : word_arg(lib, 3);
  host.post_long(file_seek(lib, word_arg(lib, 1), host.arg_long(2), origin));
}

void FCLOSE(Library& lib) {
  lib.host.post_logical(file_close(lib, word_arg(lib, 1)));
}

}  // namespace extlib
