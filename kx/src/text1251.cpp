#include "text1251.h"

#include "Cp1251.h"
#include "decode_utf8.h"

namespace kx {

namespace {

void AppendUtf8(char16_t u, std::string& out) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

std::string Utf8To1251(std::string_view utf8) {
  std::u16string wide;
  wide.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = NextUtf8CodePoint(utf8, i);
    wide.push_back(cp < 0 || cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp));
  }
  return Cp1251FromUtf16(wide);
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t u : Utf16From1251(text)) AppendUtf8(u, out);
  return out;
}

}  // namespace kx
