#include "thesaurus.h"

#include <algorithm>
#include <cstdio>

#include "beside_program.h"
#include "decode_utf8.h"
#include "Cp1251.h"
#include "Letters.h"
#include "tokenizer.h"

namespace kx {

using namespace text::literals;

namespace {

// The longest line of the shipped file has 1,156 bytes; one of 16 KB is no entry.
constexpr std::size_t MaxLine = 16 * 1024;
// The most meanings one headword has there is 215 (for «а»).
constexpr unsigned MaxMeanings = 1000;

class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {}
  // The next line without its CR LF; false at the end.
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) end = bytes_.size();
    line = bytes_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  std::size_t Number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0, number_ = 0;
};

// The whole file in the checker's letters, in one pass that also checks it:
// false for bytes that are not UTF-8 or are control bytes other than line
// ends and tabs. Russian letters are the bulk and take the short way;
// characters 1251 lacks become '?', which no offered word holds.
bool ToCp1251(std::string_view bytes, std::string& out) {
  out.resize(bytes.size());  // never longer than the UTF-8
  char* to = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c >= 0x20 && c < 0x7F) {
      *to++ = static_cast<char>(c);
      ++p;
    } else if ((c == 0xD0 || c == 0xD1) && p + 1 < end && (p[1] & 0xC0) == 0x80) {
      const unsigned cp = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      *to++ = cp >= 0x410 && cp <= 0x44F ? static_cast<char>(0xC0 + (cp - 0x410))
              : cp == 0x401              ? '\xA8'
              : cp == 0x451              ? '\xB8'
                                         : '?';
      p += 2;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      *to++ = static_cast<char>(c);
      ++p;
    } else if (c < 0x80) {
      return false;  // a control byte
    } else {
      std::size_t i = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(bytes.data()));
      if (text::NextUtf8CodePoint(bytes, i) < 0) return false;
      *to++ = '?';
      p = reinterpret_cast<const unsigned char*>(bytes.data()) + i;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

// A word or phrase that the report can carry: Russian or Latin letters,
// with spaces and hyphens between. Others ('?' for characters 1251 lacks,
// digits, brackets) are skipped, not offered.
bool Offerable(std::string_view word) {
  if (word.empty() || word.size() > 60) return false;
  for (char ch : word) {
    const auto c = static_cast<unsigned char>(ch);
    if (!text::IsLetter(c) && c != ' ' && c != '-') return false;
  }
  return text::IsLetter(static_cast<unsigned char>(word.front())) &&
         text::IsLetter(static_cast<unsigned char>(word.back()));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Folded(std::string_view word1251) {
  std::string out;
  FoldWord(word1251, out);
  return out;
}

std::string Damaged(std::size_t line, std::string_view what) {
  const std::string where = line ? " (строка "_1251 + std::to_string(line) + ")" : "";
  return std::string("Словарь замен "_1251) + ThesaurusFileName + " поврежден"_1251 + where + ": " + text::Utf8To1251(what) +
         "; замены не предлагаются."_1251;
}

}  // namespace

Thesaurus Thesaurus::Load(const std::string& path) {
  Thesaurus t;
  std::FILE* file = OpenUtf8Path(path);
  if (!file) {
    t.problem_ = std::string("Словарь замен "_1251) + ThesaurusFileName + " не найден рядом с программой; замены не предлагаются."_1251;
    return t;
  }
  std::string bytes;
  bool tooLarge = false, failed = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    std::rewind(file);
    if (size < 0) failed = true;
    else if (static_cast<std::size_t>(size) > MaxThesaurusBytes) tooLarge = true;
    else {
      // One read of the whole file.
      bytes.resize(static_cast<std::size_t>(size));
      failed = std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size();
    }
  } else {
    failed = true;
  }
  std::fclose(file);
  if (tooLarge) {
    t.problem_ = std::string("Словарь замен "_1251) + ThesaurusFileName + " слишком велик для словаря; замены не предлагаются."_1251;
    return t;
  }
  if (failed) {
    t.problem_ = std::string("Словарь замен "_1251) + ThesaurusFileName + " не читается; замены не предлагаются."_1251;
    return t;
  }
  return Parse(bytes);
}

Thesaurus Thesaurus::Parse(std::string_view bytes) {
  Thesaurus t;
  t.problem_ = t.Read(bytes);
  if (!t.problem_.empty()) {
    // Nothing of a damaged file is used.
    t.heads_.clear();
    t.words_.clear();
    t.text_.clear();
  }
  return t;
}

// The format: a line naming the encoding, then for each headword a line
// "слово|N" and N lines "(отношение)|слово|слово...". The whole file is
// converted and its structure checked here; the words of an entry are taken
// apart only when it is asked for, since a check asks for a few of 11,000.
std::string Thesaurus::Read(std::string_view bytes) {
  if (bytes.size() > MaxThesaurusBytes) return Damaged(0, "файл слишком велик");
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!ToCp1251(bytes, text_)) return Damaged(0, "в нем двоичные данные или не UTF-8");
  Lines lines(text_);
  std::string_view line;
  if (!lines.Next(line) || Trimmed(line) != "UTF-8") return Damaged(1, "нет строки кодировки UTF-8");
  while (lines.Next(line)) {
    if (line.size() > MaxLine) return Damaged(lines.Number(), "слишком длинная строка");
    if (Trimmed(line).empty()) continue;
    const std::size_t bar = line.rfind('|');
    unsigned meanings = 0;
    bool number = bar != std::string_view::npos && bar + 1 < line.size();
    for (std::size_t k = bar + 1; number && k < line.size(); ++k) {
      if (line[k] < '0' || line[k] > '9' || meanings > MaxMeanings) number = false;
      else meanings = meanings * 10 + static_cast<unsigned>(line[k] - '0');
    }
    if (!number || bar == 0 || meanings == 0 || meanings > MaxMeanings || line[0] == '(')
      return Damaged(lines.Number(), "ожидалась строка \"слово|число\"");
    const std::string head = Folded(Trimmed(line.substr(0, bar)));
    Entry entry;
    entry.meanings = meanings;
    for (unsigned m = 0; m < meanings; ++m) {
      if (!lines.Next(line)) return Damaged(lines.Number(), "файл обрывается посреди статьи");
      if (m == 0) entry.offset = static_cast<std::uint32_t>(line.data() - text_.data());
      if (line.size() > MaxLine) return Damaged(lines.Number(), "слишком длинная строка");
      if (line.empty() || line[0] != '(' || line.find('|') == std::string_view::npos)
        return Damaged(lines.Number(), "ожидалась строка \"(отношение)|слово\"");
    }
    // A headword met twice keeps its first entry.
    heads_.emplace(head, entry);
  }
  if (heads_.empty()) return Damaged(lines.Number(), "в нем нет ни одной статьи");
  return {};
}

// The synonyms of an entry, then its similar terms, each once, and only those
// the report can carry.
void Thesaurus::Unpack(const std::string& head, Entry& entry) const {
  static const std::string Synonym = "(синоним)"_1251, Similar = "(сходный термин)"_1251;
  entry.first = static_cast<std::uint32_t>(words_.size());
  entry.unpacked = true;
  std::vector<std::string_view> similar;
  std::vector<std::string> seen(1, head);
  Lines lines(std::string_view(text_).substr(entry.offset));
  std::string_view line;
  for (unsigned m = 0; m < entry.meanings && lines.Next(line); ++m) {
    const std::size_t tagEnd = line.find('|');
    const std::string_view tag = line.substr(0, tagEnd);
    const bool synonym = tag == Synonym, alike = tag == Similar;
    if (!synonym && !alike) continue;  // antonyms and related terms replace nothing
    for (std::size_t at = tagEnd + 1; at <= line.size();) {
      std::size_t end = line.find('|', at);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view word = Trimmed(line.substr(at, end - at));
      at = end + 1;
      if (!Offerable(word)) continue;
      std::string folded = Folded(word);
      if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
      seen.push_back(std::move(folded));
      if (synonym) AddWord(word);
      else similar.push_back(word);
    }
  }
  for (const std::string_view word : similar) AddWord(word);
  entry.count = static_cast<std::uint32_t>(words_.size()) - entry.first;
}

std::vector<std::string_view> Thesaurus::Alternatives(std::string_view lemma) const {
  const auto it = heads_.find(std::string(lemma));
  if (it == heads_.end()) return {};
  if (!it->second.unpacked) Unpack(it->first, it->second);
  std::vector<std::string_view> out;
  out.reserve(it->second.count);
  for (std::uint32_t k = it->second.first; k < it->second.first + it->second.count; ++k)
    out.push_back(std::string_view(text_).substr(words_[k].begin, words_[k].length));
  return out;
}

void Thesaurus::AddWord(std::string_view word) const {
  words_.push_back({static_cast<std::uint32_t>(word.data() - text_.data()), static_cast<std::uint32_t>(word.size())});
}

std::vector<std::string> Thesaurus::HeadwordsWithPrefix(std::string_view stem) const {
  std::vector<std::string> out;
  if (stem.empty()) return out;
  if (sortedHeads_.empty()) {
    sortedHeads_.reserve(heads_.size());
    for (const auto& [head, entry] : heads_) sortedHeads_.push_back(head);
    std::sort(sortedHeads_.begin(), sortedHeads_.end());
  }
  auto it = std::lower_bound(sortedHeads_.begin(), sortedHeads_.end(), stem,
                             [](const std::string& h, std::string_view s) { return std::string_view(h) < s; });
  for (; it != sortedHeads_.end() && it->compare(0, stem.size(), stem) == 0; ++it) out.push_back(*it);
  return out;
}

}  // namespace kx
