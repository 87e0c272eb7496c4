#include "decode.h"

#include "decode_cp866.h"
#include "decode_utf8.h"

namespace kx {
namespace {

// How often each Russian small letter, а..я, occurs in prose, per mille.
constexpr int kLetterShare[32] = {80, 16, 45, 17, 30, 85, 9,  17, 74, 12, 35, 44, 32, 67, 110, 28,
                                  47, 55, 63, 26, 3,  10, 5,  14, 7,  4,  1,  19, 17, 3,  6,   20};

// How Russian the bytes look when read as 1251 and when read as CP866:
// each letter weighs its share in prose, capitals a quarter of it.
InputEncoding GuessSingleByte(std::string_view bytes) {
  long long as1251 = 0, as866 = 0;
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) continue;
    if (b >= 0xE0) as1251 += kLetterShare[b - 0xE0] * 4;
    else if (b >= 0xC0) as1251 += kLetterShare[b - 0xC0];
    if (b >= 0xA0 && b <= 0xAF) as866 += kLetterShare[b - 0xA0] * 4;
    else if (b >= 0xE0 && b <= 0xEF) as866 += kLetterShare[b - 0xE0 + 16] * 4;
    else if (b >= 0x80 && b <= 0x9F) as866 += kLetterShare[b - 0x80];
  }
  return as866 > as1251 ? InputEncoding::Cp866 : InputEncoding::Cp1251;
}

}  // namespace

std::string DecodeInput(std::string_view bytes, InputEncoding encoding, InputEncoding* detected) {
  if (encoding == InputEncoding::Auto)
    encoding = LooksLikeUtf8(bytes) ? InputEncoding::Utf8 : GuessSingleByte(bytes);
  if (detected) *detected = encoding;
  switch (encoding) {
    case InputEncoding::Utf8: return DecodeUtf8(bytes);
    case InputEncoding::Cp1251: return std::string(bytes);
    default: return DecodeCp866(bytes);
  }
}

}  // namespace kx
