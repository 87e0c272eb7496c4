#include "Cp1251.h"

#include <array>

namespace text {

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

std::u16string Utf16From1251(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char c : s) out.push_back(Utf16Of1251(static_cast<unsigned char>(c)));
  return out;
}

std::string Cp1251FromUtf16(std::u16string_view s) {
  // Every character that 1251 has lies below U+2200; the table gives its byte,
  // '?' for the others, so that a text of a few million characters (a long
  // one pasted) is turned without a search per character.
  static const auto bytes = [] {
    std::array<char, 0x2200> t{};
    for (std::size_t u = 0; u < t.size(); ++u) {
      const int b = Byte1251Of(static_cast<long>(u));
      t[u] = b < 0 ? '?' : static_cast<char>(b);
    }
    return t;
  }();
  std::string out(s.size(), '\0');
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    if (u < bytes.size()) {
      out[n++] = bytes[u];
      continue;
    }
    // A surrogate pair is one character that 1251 lacks: one '?', not two.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
    out[n++] = '?';
  }
  out.resize(n);
  return out;
}

std::string Utf8To1251(std::string_view utf8) {
  std::u16string wide;
  wide.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = NextUtf8CodePoint(utf8, i);
    wide.push_back(cp < 0 || cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp));
  }
  return Cp1251FromUtf16(wide);
}

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char16_t u : Utf16From1251(s)) AppendUtf8(u, out);
  return out;
}

}  // namespace text
