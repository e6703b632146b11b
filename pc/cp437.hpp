#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The character that code page 437 shows for a byte (byte 0 as a space), and the same appended as UTF-8.
char16_t cp437_glyph(uint8_t byte);
void cp437_append_utf8(std::string& out, uint8_t byte);

// A text as the run time's `?` and the launcher show it: bytes 20h-7Eh as they are, 80h-FFh as their code
// page 437 character in UTF-8, every other byte as \xNN (upper-case hex).
void append_shown_text(std::string& out, std::string_view bytes);

}  // namespace pc
