/*
 * Encodes numbers, strings and characters as bytes at the end of a vector the caller owns. Signed
 * and floating values are first recast as unsigned ones of the same width, so one template sets
 * the byte order whatever the host's is. Nothing is held back, so the order of calls is the order
 * of the bytes.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::nrbf {

// Appends little-endian values to a byte vector.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) { Little(v); }
  void U32(std::uint32_t v) { Little(v); }
  void U64(std::uint64_t v) { Little(v); }
  void I32(std::int32_t v) { Little(static_cast<std::uint32_t>(v)); }
  void F32(float v) { Little(std::bit_cast<std::uint32_t>(v)); }
  void F64(double v) { Little(std::bit_cast<std::uint64_t>(v)); }
  void Bytes(const std::uint8_t* data, std::size_t size) { out_.insert(out_.end(), data, data + size); }

  // LengthPrefixedString: a 7-bit varint byte count, then the UTF-8 bytes.
  void LengthPrefixed(std::string_view text) {
    auto n = static_cast<std::uint32_t>(text.size());
    // The body runs before the test, so an empty string still gets its zero count byte. A length
    // of 300 is written as AC 02.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), text.begin(), text.end());
  }

  // One UTF-16 code unit as UTF-8 (the encoding of a Char on the wire).
  void Utf8Unit(char16_t unit) {
    const auto c = static_cast<std::uint32_t>(unit);
    if (c < 0x80) {
      U8(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
      U8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
      U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
      // Surrogates are not joined: half a pair such as D83D goes out alone as ED A0 BD.
      U8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
      U8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
  }

 private:
  template <class U>
  void Little(U v) {
    for (std::size_t i = 0; i < sizeof(U); ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Held by reference, so the vector must outlive the writer.
  std::vector<std::uint8_t>& out_;
};

}  // namespace game::nrbf
