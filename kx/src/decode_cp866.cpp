#include "decode_cp866.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decode_shell.h"
#include "parallel.h"
#include "Letters.h"

namespace kx {
namespace {

using shell::Alt;
using shell::kAlts;
using shell::kDos;
using shell::kGuillemetByte;
using shell::kNbspByte;
using shell::kRightGuillemet;
using shell::NeverFromShell;

// A no-break space read as а between the end of a word and a menu's > or a
// number, where only the word without it is one of the language, and not
// only a name ("Егорова" is the dictionary's name Егоров declined):
// "Инструментыа> Редактор", "Главыа7". Not after a word in capitals
// ("ГОСТа"). Two different words, so that one form the dictionary lacks,
// however often it stands, does not take a genuine text for the shell's;
// and only before > or a digit, where a genuine text has hardly a word's
// last letter, while it has forms the dictionary lacks everywhere
// ("Максимова", "бесова").
bool WordsEndInNbsp(std::string_view bytes, bool (*dictionary)(std::string_view folded, bool namesToo)) {
  std::string whole, first;
  for (std::size_t i = bytes.find(static_cast<char>(kNbspByte)); i != std::string_view::npos;
       i = bytes.find(static_cast<char>(kNbspByte), i + 1)) {
    const unsigned char next = i + 1 < bytes.size() ? kDos[static_cast<unsigned char>(bytes[i + 1])] : ' ';
    if (next != '>' && !text::IsDigit(next)) continue;
    std::size_t b = i;
    bool capitals = true;
    while (b > 0 && text::IsLetter(kDos[static_cast<unsigned char>(bytes[b - 1])])) {
      capitals = capitals && text::IsUpper(kDos[static_cast<unsigned char>(bytes[b - 1])]);
      --b;
    }
    if (i - b < 3 || capitals) continue;
    whole.clear();
    for (std::size_t k = b; k <= i; ++k) whole.push_back(static_cast<char>(text::FoldChar(kDos[static_cast<unsigned char>(bytes[k])])));
    if (whole == first || dictionary(whole, true) ||
        !dictionary(std::string_view(whole).substr(0, whole.size() - 1), false))
      continue;
    if (!first.empty()) return true;
    first = whole;
  }
  return false;
}

// The shell's traces beyond the byte counts' » (see ShowsShellConversion).
bool ShowsShellTraces(std::string_view bytes, bool (*dictionary)(std::string_view folded, bool namesToo));

// Four tables in turn, so that a run of one byte does not wait on its own count.
ByteCounts CountBytesHere(std::string_view bytes) {
  std::array<ByteCounts, 4> part{};
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    ++part[0][s[i]];
    ++part[1][s[i + 1]];
    ++part[2][s[i + 2]];
    ++part[3][s[i + 3]];
  }
  for (; i < n; ++i) ++part[0][s[i]];
  for (int b = 0; b < 256; ++b) part[0][b] += part[1][b] + part[2][b] + part[3][b];
  return part[0];
}

}  // namespace

// A large text in parts on threads, their counts added up.
PartByteCounts CountBytes(std::string_view bytes, PartThreads& threads) {
  PartByteCounts counts;
  const std::size_t parts = threads.Parts();
  counts.parts.resize(parts);
  threads.Run([&](std::size_t k) {
    const std::size_t from = PartBegin(bytes.size(), parts, k);
    counts.parts[k] = CountBytesHere(bytes.substr(from, PartBegin(bytes.size(), parts, k + 1) - from));
  });
  for (const ByteCounts& part : counts.parts)
    for (int b = 0; b < 256; ++b) counts.whole[b] += part[b];
  return counts;
}

ByteCounts CountBytes(std::string_view bytes) {
  PartThreads threads(DecodeParts(bytes.size()));
  return CountBytes(bytes, threads).whole;
}

std::string DecodeCp866Plain(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(kDos[static_cast<unsigned char>(c)]);
  return out;
}

bool ShowsShellConversion(std::string_view bytes, bool (*dictionary)(std::string_view folded, bool namesToo)) {
  std::uint8_t never = 0;
  for (char c : bytes) never |= NeverFromShell(static_cast<unsigned char>(c));
  if (never) return false;
  if (bytes.find(static_cast<char>(kRightGuillemet)) != std::string_view::npos) return true;
  return ShowsShellTraces(bytes, dictionary);
}

namespace {

bool ShowsShellTraces(std::string_view bytes, bool (*dictionary)(std::string_view folded, bool namesToo)) {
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
    // (",,Что" is a DOS writer's low quote: two commas, then a word.)
    if ((prev == ',' && (i < 2 || bytes[i - 2] != ',')) || prev == '!' || prev == '?' || prev == ';' || prev == ':' ||
        prev == ')')
      return true;
    if (text::IsSpace(prev) && (next == ' ' || next == '\r' || next == '\n')) return true;
    const std::size_t word = i + (next == 0xE0 ? 2 : 1);  // past a no-break space read as а
    if (!text::IsLetter(prev) && text::IsUpper(dos(word)) && text::IsLower(dos(word + 1))) return true;
  }
  // No other trace: no-break spaces at the end of words.
  return dictionary && WordsEndInNbsp(bytes, dictionary);
}

// ShowsShellConversion, its first two questions answered by the counts.
bool ShowsShellConversion(std::string_view bytes, const ByteCounts& counts,
                          bool (*dictionary)(std::string_view folded, bool namesToo)) {
  for (int b = 0; b < 256; ++b)
    if (counts[b] && NeverFromShell(static_cast<unsigned char>(b))) return false;
  return counts[kRightGuillemet] > 0 || ShowsShellTraces(bytes, dictionary);
}

}  // namespace

std::string DecodeCp866(std::string bytes, std::uint32_t (*language)(std::string_view folded),
                        bool (*dictionary)(std::string_view folded, bool namesToo), PartThreads* given,
                        const PartByteCounts* counted) {
  std::optional<PartThreads> own;
  PartThreads& threads = given ? *given : own.emplace(DecodeParts(bytes.size()));
  const PartByteCounts counts = counted ? *counted : CountBytes(bytes, threads);
  if (!ShowsShellConversion(bytes, counts.whole, dictionary)) {
    for (char& c : bytes) c = static_cast<char>(kDos[static_cast<unsigned char>(c)]);
    return bytes;
  }
  // How many doubtful bytes each part has.
  std::vector<std::size_t> doubtful(counts.parts.size(), 0);
  for (std::size_t k = 0; k < counts.parts.size(); ++k)
    for (int b = 0; b < 256; ++b) doubtful[k] += shell::Doubtful(static_cast<unsigned char>(b)) ? counts.parts[k][b] : 0;
  return shell::Repair(std::move(bytes), language, dictionary, threads).Run(doubtful);
}

}  // namespace kx
