#include "decode_utf8.h"

#include "Cp1251.h"

namespace kx {

using text::NextUtf8CodePoint;
using text::Utf16From1251;

namespace {

constexpr char16_t kDropped = 0xFFFF;

// Characters 1251 lacks but which have a plain stand-in there.
char16_t StandIn(long cp) {
  switch (cp) {
    case 0x2010: case 0x2011: case 0x2212: return u'-';  // hyphens, minus
    case 0x2012: return 0x2013;                          // figure dash: en dash
    case 0x2015: return 0x2014;                          // horizontal bar: em dash
    case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006:
    case 0x2008: case 0x2009: case 0x200A: case 0x205F: case 0x3000: return u' ';
    case 0x2007: case 0x202F: return 0x00A0;             // no-break spaces
    case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF: return kDropped;
    default: return cp < 0 || cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp);
  }
}

// The 1251 byte of every character up to U+2122 (the last one 1251 has),
// 0 where it has none; made once from the shell's own table.
class Reverse1251 {
 public:
  Reverse1251() {
    std::string high;
    for (int b = 0x80; b < 0x100; ++b) high.push_back(static_cast<char>(b));
    const std::u16string wide = Utf16From1251(high);
    for (std::size_t k = 0; k < wide.size(); ++k)
      if (wide[k] < kSize) byte_[wide[k]] = static_cast<unsigned char>(0x80 + k);
  }
  char At(char16_t u) const { return u < kSize && byte_[u] ? static_cast<char>(byte_[u]) : '?'; }

 private:
  static constexpr std::size_t kSize = 0x2123;
  unsigned char byte_[kSize] = {};
};

}  // namespace

// In place: no character takes more bytes in 1251 than in UTF-8, so the
// result never overtakes what is still to be read.
std::string DecodeUtf8(std::string bytes) {
  static const Reverse1251 reverse;
  std::size_t o = 0;
  const auto put = [&](char c) { bytes[o++] = c; };
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {  // ASCII, and below the Russian letters, which come as D0/D1 pairs
      put(static_cast<char>(lead));
      ++i;
      continue;
    }
    const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if ((lead == 0xD0 || lead == 0xD1) && (next & 0xC0) == 0x80) {  // Cyrillic, the bulk of a Russian text
      const char16_t u = static_cast<char16_t>((lead & 0x1F) << 6 | (next & 0x3F));
      put(u >= 0x410 && u <= 0x44F ? static_cast<char>(0xC0 + (u - 0x410)) : reverse.At(u));
      i += 2;
      continue;
    }
    const char16_t u = StandIn(NextUtf8CodePoint(bytes, i));
    if (u == kDropped) continue;
    if (u >= 0x410 && u <= 0x44F) put(static_cast<char>(0xC0 + (u - 0x410)));
    else if (u < 0x80) put(static_cast<char>(u));
    else put(reverse.At(u));
  }
  bytes.resize(o);
  return bytes;
}

bool LooksLikeUtf8(std::string_view bytes) {
  std::size_t multi = 0, malformed = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t at = i;
    const long cp = NextUtf8CodePoint(bytes, i);
    if (cp < 0) ++malformed;
    else if (i - at > 1) ++multi;
    // Far more malformed bytes than characters: a single-byte text, no need to read on.
    if (malformed >= 256 && malformed > multi) return false;
  }
  // A stray byte in a long UTF-8 text (a cut file, one pasted character) does
  // not make it a single-byte text; a CP866 or 1251 text is malformed nearly
  // everywhere it leaves ASCII.
  return multi > 0 && malformed * 50 <= multi;
}

}  // namespace kx
