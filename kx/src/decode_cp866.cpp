#include "decode_cp866.h"

#include "decode_shell.h"
#include "text_letters.h"

namespace kx {
namespace {

using shell::Alt;
using shell::kAlts;
using shell::kDos;
using shell::kGuillemetByte;
using shell::kNbspByte;
using shell::kRightGuillemet;

// Bytes the shell never writes: what 1251 has there are letters, which its
// table converts. One of them proves a genuine CP866 text.
constexpr bool NeverFromShell(unsigned char b) {
  return (b >= 0xC0 && b <= 0xDF) || (b >= 0xF2 && b != 0xFA && b != 0xFC);
}

}  // namespace

std::string DecodeCp866Plain(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(kDos[static_cast<unsigned char>(c)]);
  return out;
}

bool ShowsShellConversion(std::string_view bytes) {
  std::size_t traces = 0;
  unsigned char prev = ' ';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (NeverFromShell(b)) return false;
    const Alt a = kAlts[b];
    const bool glued = text::IsLower(kDos[prev]) && prev != kNbspByte && prev != kGuillemetByte &&
                       (a == Alt::Dash || a == Alt::Ellipsis || a == Alt::Closing || b == 0x93);
    const bool lone = a == Alt::Dash && prev == ' ' && i + 1 < bytes.size() && bytes[i + 1] == ' ';
    if (b == kRightGuillemet || glued || lone) ++traces;
    prev = b;
  }
  return traces > 0;
}

std::string DecodeCp866(std::string_view bytes) {
  if (!ShowsShellConversion(bytes)) return DecodeCp866Plain(bytes);
  return shell::Repair(bytes).Run();
}

}  // namespace kx
