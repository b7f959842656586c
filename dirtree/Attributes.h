#pragma once
// Which hidden and system folders the tree shows, and the search mask that
// follows from it.

#include <cstdint>
#include <initializer_list>

namespace dv {

enum TAttribute : std::uint8_t { daHidden, daSystem };

// A set of TAttribute in one byte: bit n for member n.
class TAttributeSet {
 public:
  constexpr TAttributeSet() = default;
  constexpr TAttributeSet(std::initializer_list<TAttribute> members) {
    for (const TAttribute m : members) Include(m);
  }
  // The members of a stored byte; bits of no member are dropped.
  static constexpr TAttributeSet FromByte(std::uint8_t bits) {
    TAttributeSet s;
    s.bits_ = static_cast<std::uint8_t>(bits & kAllBits);
    return s;
  }

  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(TAttribute m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TAttributeSet& Include(TAttribute m) {
    bits_ = static_cast<std::uint8_t>(bits_ | Bit(m));
    return *this;
  }
  constexpr TAttributeSet& Exclude(TAttribute m) {
    bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(m));
    return *this;
  }
  constexpr bool operator==(const TAttributeSet&) const = default;

 private:
  static constexpr std::uint8_t kAllBits = 0x03;
  static constexpr std::uint8_t Bit(TAttribute m) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m));
  }
  std::uint8_t bits_ = 0;
};

// The attribute mask of a folder scan: 16 (directories), plus 2 with daHidden,
// plus 4 with daSystem.
constexpr std::int32_t SearchAttrFor(TAttributeSet attributes) {
  std::int32_t attr = 0x10;
  if (attributes.Contains(daHidden)) attr |= 0x02;
  if (attributes.Contains(daSystem)) attr |= 0x04;
  return attr;
}

}  // namespace dv
