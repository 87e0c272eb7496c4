#include "thesaurus.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "beside_program.h"
#include "decode_utf8.h"
#include "text1251.h"
#include "text_letters.h"
#include "tokenizer.h"

namespace kx {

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

// UTF-8 throughout, and no control bytes but line ends and tabs.
bool CleanUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const long cp = NextUtf8CodePoint(bytes, i);
    if (cp < 0 || (cp < 0x20 && cp != '\n' && cp != '\r' && cp != '\t') || cp == 0x7F) return false;
  }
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
  const std::string where = line ? Ru(" (строка ") + std::to_string(line) + ")" : "";
  return Ru("Словарь замен ") + ThesaurusFileName + Ru(" поврежден") + where + ": " + Ru(what) +
         Ru("; замены не предлагаются.");
}

}  // namespace

Thesaurus Thesaurus::Load(const std::string& path) {
  Thesaurus t;
  std::FILE* file = OpenUtf8Path(path);
  if (!file) {
    t.problem_ = Ru("Словарь замен ") + ThesaurusFileName + Ru(" не найден рядом с программой; замены не предлагаются.");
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
    t.problem_ = Ru("Словарь замен ") + ThesaurusFileName + Ru(" слишком велик для словаря; замены не предлагаются.");
    return t;
  }
  if (failed) {
    t.problem_ = Ru("Словарь замен ") + ThesaurusFileName + Ru(" не читается; замены не предлагаются.");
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
    t.sortedHeads_.clear();
    t.words_.clear();
  }
  return t;
}

// The format: a line naming the encoding, then for each headword a line
// "слово|N" and N lines "(отношение)|слово|слово...".
std::string Thesaurus::Read(std::string_view bytes) {
  if (bytes.size() > MaxThesaurusBytes) return Damaged(0, "файл слишком велик");
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!CleanUtf8(bytes)) return Damaged(0, "в нем двоичные данные или не UTF-8");
  Lines lines(bytes);
  std::string_view line;
  if (!lines.Next(line) || Trimmed(line) != "UTF-8") return Damaged(1, "нет строки кодировки UTF-8");
  Thesaurus& t = *this;
  static const std::string Synonym = Ru("(синоним)"), Similar = Ru("(сходный термин)");
  std::vector<std::string> similar;
  std::unordered_set<std::string> seen;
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
    const std::string head = Folded(Trimmed(Utf8To1251(line.substr(0, bar))));
    Entry entry{static_cast<std::uint32_t>(t.words_.size()), 0};
    seen.clear();
    seen.insert(head);
    similar.clear();
    for (unsigned m = 0; m < meanings; ++m) {
      if (!lines.Next(line)) return Damaged(lines.Number(), "файл обрывается посреди статьи");
      if (line.size() > MaxLine) return Damaged(lines.Number(), "слишком длинная строка");
      if (line.empty() || line[0] != '(' || line.find('|') == std::string_view::npos)
        return Damaged(lines.Number(), "ожидалась строка \"(отношение)|слово\"");
      const std::string meaning = Utf8To1251(line);
      const std::size_t tagEnd = meaning.find('|');
      const std::string_view tag(meaning.data(), tagEnd);
      const bool synonym = tag == Synonym, alike = tag == Similar;
      if (!synonym && !alike) continue;  // antonyms and related terms replace nothing
      for (std::size_t at = tagEnd + 1; at <= meaning.size();) {
        std::size_t end = meaning.find('|', at);
        if (end == std::string::npos) end = meaning.size();
        const std::string word(Trimmed(std::string_view(meaning).substr(at, end - at)));
        at = end + 1;
        if (!Offerable(word) || !seen.insert(Folded(word)).second) continue;
        if (synonym) t.words_.push_back(word);
        else similar.push_back(word);
      }
    }
    for (std::string& word : similar) t.words_.push_back(std::move(word));
    entry.count = static_cast<std::uint32_t>(t.words_.size()) - entry.first;
    // A headword met twice keeps its first entry.
    if (entry.count > 0 && t.heads_.emplace(head, entry).second) t.sortedHeads_.push_back(head);
  }
  if (t.heads_.empty()) return Damaged(lines.Number(), "в нем нет ни одной статьи");
  std::sort(t.sortedHeads_.begin(), t.sortedHeads_.end());
  return {};
}

std::vector<std::string> Thesaurus::Alternatives(std::string_view lemma) const {
  const auto it = heads_.find(std::string(lemma));
  if (it == heads_.end()) return {};
  return {words_.begin() + it->second.first, words_.begin() + it->second.first + it->second.count};
}

std::vector<std::string> Thesaurus::HeadwordsWithPrefix(std::string_view stem) const {
  std::vector<std::string> out;
  if (stem.empty()) return out;
  auto it = std::lower_bound(sortedHeads_.begin(), sortedHeads_.end(), stem,
                             [](const std::string& h, std::string_view s) { return std::string_view(h) < s; });
  for (; it != sortedHeads_.end() && it->compare(0, stem.size(), stem) == 0; ++it) out.push_back(*it);
  return out;
}

}  // namespace kx
