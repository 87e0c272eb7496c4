#include "decode_utf8.h"

#include "Cp1251.h"

namespace kx {

long NextUtf8CodePoint(std::string_view s, std::size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0) return -1;
  long cp = lead & (0x3F >> extra);
  std::size_t j = i;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size()) return -1;
    const unsigned char c = static_cast<unsigned char>(s[j]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are malformed.
  if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  i = j;
  return cp;
}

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

}  // namespace

std::string DecodeUtf8(std::string_view bytes) {
  std::u16string wide;
  wide.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const char16_t u = StandIn(NextUtf8CodePoint(bytes, i));
    if (u != kDropped) wide.push_back(u);
  }
  return Cp1251FromUtf16(wide);
}

bool LooksLikeUtf8(std::string_view bytes) {
  std::size_t multi = 0, malformed = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t at = i;
    const long cp = NextUtf8CodePoint(bytes, i);
    if (cp < 0) ++malformed;
    else if (i - at > 1) ++multi;
  }
  // A stray byte in a long UTF-8 text (a cut file, one pasted character) does
  // not make it a single-byte text; a CP866 or 1251 text is malformed nearly
  // everywhere it leaves ASCII.
  return multi > 0 && malformed * 50 <= multi;
}

}  // namespace kx
