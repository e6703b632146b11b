#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The character that code page 437 shows for a byte (byte 0 as a space), and the same appended as UTF-8.
char16_t cp437_glyph(uint8_t byte);
void cp437_append_utf8(std::string& out, uint8_t byte);

}  // namespace pc
