// The Russian thesaurus shipped beside the checker (th_ru_RU_v2.dat, from
// LibreOffice's dictionaries, LGPL-2.1): for a lemma, words that can stand in
// its place. Kept as a file of its own, read at run time, not linked in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx {

// The file's name, looked for beside the checker.
constexpr char ThesaurusFileName[] = "th_ru_RU_v2.dat";

// Larger than any real thesaurus (the shipped one is 2.8 MB): a file beyond
// this is refused unread.
constexpr std::size_t MaxThesaurusBytes = 32u << 20;

class Thesaurus {
 public:
  // Reads the file in one read and checks all of it before use: a file that
  // is missing, cut short, not UTF-8, holds binary bytes, a line longer than
  // any entry or a count that its lines do not fill is refused whole, and
  // Problem() says why (1251). Never throws for bad content.
  static Thesaurus Load(const std::string& path);
  // The same from bytes already in memory (tests, fuzzing).
  static Thesaurus Parse(std::string_view bytes);

  bool Usable() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  std::size_t Headwords() const { return heads_.size(); }

  // What may replace `lemma` (1251, folded: lower case, ё as е): its
  // synonyms, then its similar terms, in the file's order, each once;
  // antonyms and merely related terms never. Empty when it is no headword.
  // The views live as long as the thesaurus.
  std::vector<std::string_view> Alternatives(std::string_view lemma) const;

  // The headwords whose folded form begins with `stem` (1251): the way to a
  // lemma when no dictionary names it.
  std::vector<std::string> HeadwordsWithPrefix(std::string_view stem) const;

 private:
  std::string Read(std::string_view bytes);  // the problem, empty when none
  struct Entry {
    std::uint32_t offset = 0;    // its first meaning line in text_
    std::uint32_t meanings = 0;
    // Its alternatives in words_, once it was asked for.
    bool unpacked = false;
    std::uint32_t first = 0, count = 0;
  };
  void Unpack(const std::string& head, Entry& entry) const;
  void AddWord(std::string_view word) const;  // a piece of text_

  std::string problem_;
  std::string text_;  // the whole file in 1251
  // Looking an entry up takes it apart: a check asks for a few hundred of
  // the 11,000 entries, so only those are.
  mutable std::unordered_map<std::string, Entry> heads_;
  mutable std::vector<std::string> sortedHeads_;  // made at the first search by prefix
  struct Span { std::uint32_t begin, length; };
  mutable std::vector<Span> words_;
};

}  // namespace kx
