#pragma once
// The file list's sets: the optional columns (THeaderType) and the kinds of
// entries to list (TFileType), each held in one byte with bit n for member n.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace dv {

// A set of the members of a small enumeration, in one byte.
template <class E>
class ByteSet {
 public:
  constexpr ByteSet() = default;
  constexpr ByteSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  static constexpr ByteSet FromBits(std::uint8_t bits) {
    ByteSet s;
    s.bits_ = bits;
    return s;
  }

  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr ByteSet& Include(E m) {
    bits_ |= Bit(m);
    return *this;
  }
  constexpr ByteSet& Exclude(E m) {
    bits_ &= static_cast<std::uint8_t>(~Bit(m));
    return *this;
  }
  friend constexpr bool operator==(ByteSet a, ByteSet b) { return a.bits_ == b.bits_; }

 private:
  static constexpr std::uint8_t Bit(E m) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m));
  }
  std::uint8_t bits_ = 0;
};

// The optional columns, in the order they stand after "File Name".
enum THeader : std::uint8_t { hdrSize, hdrType, hdrDateTime, hdrAttr };
using THeaderType = ByteSet<THeader>;

// The kinds of entries a listing shows.
enum TFileAttr : std::uint8_t {
  ftReadOnly,
  ftHidden,
  ftSystem,
  ftVolumeID,
  ftDirectory,
  ftArchive,
  ftNormal
};
using TFileType = ByteSet<TFileAttr>;

// The search attribute of each member, in member order; ftNormal adds none and
// only widens which entries are kept.
inline constexpr std::array<std::uint16_t, 7> kFileAttrValues = {1, 2, 4, 8, 16, 32, 0};

static_assert(sizeof(THeaderType) == 1 && sizeof(TFileType) == 1);
static_assert(THeaderType{hdrSize, hdrDateTime, hdrAttr}.Bits() == 13);
static_assert(TFileType{ftNormal}.Bits() == 64);

}  // namespace dv
