#include "decode_cp866.h"

#include <array>
#include <cstdint>

#include "decode_shell.h"
#include "Letters.h"

namespace kx {
namespace {

using shell::Alt;
using shell::kAlts;
using shell::kDos;
using shell::kGuillemetByte;
using shell::kNbspByte;
using shell::kRightGuillemet;

// Bytes the shell never writes: what 1251 has there are letters, which its
// table converts. One of them proves a genuine CP866 text. Without branches,
// so that the compiler tests many bytes at a time.
constexpr std::uint8_t NeverFromShell(unsigned char b) {
  return ((b >= 0xC0) & (b <= 0xDF)) | ((b >= 0xF2) & (b != 0xFA) & (b != 0xFC));
}

}  // namespace

std::string DecodeCp866Plain(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(kDos[static_cast<unsigned char>(c)]);
  return out;
}

bool ShowsShellConversion(std::string_view bytes) {
  std::uint8_t never = 0;
  for (char c : bytes) never |= NeverFromShell(static_cast<unsigned char>(c));
  if (never) return false;
  if (bytes.find(static_cast<char>(kRightGuillemet)) != std::string_view::npos) return true;
  // No »: a dash, an ellipsis or a closing quote glued to a small letter; a
  // dash or an ellipsis glued to punctuation, alone between spaces, or before
  // a capitalised word ("ЧаКаштанка", "ЕНо"); a bullet opening a line.
  // Genuine CP866 text has none.
  const auto dos = [&](std::size_t i) { return i < bytes.size() ? kDos[static_cast<unsigned char>(bytes[i])] : ' '; };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    const Alt a = kAlts[b];
    const bool dashLike = a == Alt::Dash || a == Alt::Ellipsis;
    if (a == Alt::Bullet) {
      // "• пункт": Х alone at a line's start, which no Russian line begins with.
      std::size_t k = i;
      while (k > 0 && (bytes[k - 1] == ' ' || bytes[k - 1] == '\t')) --k;
      if ((k == 0 || bytes[k - 1] == '\n' || bytes[k - 1] == '\r') && (dos(i + 1) == ' ' || dos(i + 1) == '\t'))
        return true;
      continue;
    }
    if (!dashLike && a != Alt::Closing && b != 0x93) continue;
    const unsigned char prev = i > 0 ? dos(i - 1) : ' ', next = dos(i + 1);
    if (text::IsLower(prev)) return true;
    if (!dashLike) continue;
    if (prev == ',' || prev == '!' || prev == '?' || prev == ';' || prev == ':' || prev == ')') return true;
    if (text::IsSpace(prev) && (next == ' ' || next == '\r' || next == '\n')) return true;
    const std::size_t word = i + (next == 0xE0 ? 2 : 1);  // past a no-break space read as а
    if (!text::IsLetter(prev) && text::IsUpper(dos(word)) && text::IsLower(dos(word + 1))) return true;
  }
  return false;
}

std::string DecodeCp866(std::string_view bytes, std::uint32_t (*language)(std::string_view folded)) {
  if (!ShowsShellConversion(bytes)) return DecodeCp866Plain(bytes);
  return shell::Repair(bytes, language).Run();
}

}  // namespace kx
