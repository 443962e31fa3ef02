#pragma once
// The one place little-endian numbers are read from file bytes. ByteReader checks
// every read against the bytes that remain: a read past the end gives 0 (or an
// empty span) and clears ok(), so a reader tests ok() once after a run of reads.
#include <cstddef>
#include <cstdint>
#include <span>

namespace quill {

using ByteSpan = std::span<const std::uint8_t>;

// Unchecked loads for loops that already know their bounds.
inline std::uint16_t LoadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t LoadLe24(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
}
inline std::uint32_t LoadLe32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes, std::size_t at = 0) : bytes_(bytes), at_(at), ok_(at <= bytes.size()) {}

  std::uint8_t U8() { return Has(1) ? bytes_[at_++] : 0; }
  std::uint16_t Le16() { return Has(2) ? LoadLe16(Advance(2)) : 0; }
  std::uint32_t Le24() { return Has(3) ? LoadLe24(Advance(3)) : 0; }
  std::uint32_t Le32() { return Has(4) ? LoadLe32(Advance(4)) : 0; }
  std::int32_t Le32s() { return static_cast<std::int32_t>(Le32()); }
  // The next n bytes; empty and !ok() when fewer remain.
  ByteSpan Take(std::size_t n) { return Has(n) ? ByteSpan(Advance(n), n) : ByteSpan(); }
  void Skip(std::size_t n) {
    if (Has(n)) at_ += n;
  }

  bool ok() const { return ok_; }
  std::size_t position() const { return at_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - at_ : 0; }

 private:
  bool Has(std::size_t n) {
    if (ok_ && n <= bytes_.size() - at_) return true;
    ok_ = false;
    return false;
  }
  const std::uint8_t* Advance(std::size_t n) {
    const std::uint8_t* p = bytes_.data() + at_;
    at_ += n;
    return p;
  }

  ByteSpan bytes_;
  std::size_t at_;
  bool ok_;
};

// The little-endian numbers at a fixed place of a span; 0 when they do not fit.
inline std::uint16_t Le16At(ByteSpan bytes, std::size_t at) { return ByteReader(bytes, at).Le16(); }
inline std::uint32_t Le32At(ByteSpan bytes, std::size_t at) { return ByteReader(bytes, at).Le32(); }

}  // namespace quill
