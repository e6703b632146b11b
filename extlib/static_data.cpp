#include "extlib/static_data.hpp"

namespace extlib {

pc::FarPtr StaticData::reserve(uint16_t bytes) {
  const uint16_t rounded = static_cast<uint16_t>((bytes + 1u) & ~1u);  // keep every area word-aligned
  if (rounded > left_) return pc::kNullPtr;
  const pc::FarPtr p = next_;
  for (uint16_t i = 0; i < rounded; ++i)
    memory_.write8(p + i, 0);
  next_ = next_ + rounded;
  left_ = static_cast<uint16_t>(left_ - rounded);
  return p;
}

pc::FarPtr StaticData::text(std::string_view s) {
  const pc::FarPtr p = reserve(static_cast<uint16_t>(s.size() + 1));
  if (p.is_null()) return p;
  for (size_t i = 0; i < s.size(); ++i)
    memory_.write8(p + static_cast<uint16_t>(i), static_cast<uint8_t>(s[i]));
  return p;
}

}  // namespace extlib
