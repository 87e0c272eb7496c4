// The Russian thesaurus shipped beside the checker (th_ru_RU_v2.dat, from
// LibreOffice's dictionaries, LGPL-2.1): for a lemma, words that can stand in
// its place. Kept as a file of its own, read at run time, not linked in.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mapped_file.h"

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
  std::size_t Headwords() const { return entries_.size(); }

  // What may replace `lemma` (1251, folded: lower case, ё as е): its
  // synonyms, then its similar terms, in the file's order, each once;
  // antonyms and merely related terms never. Empty when it is no headword.
  // The views live as long as the thesaurus.
  std::vector<std::string_view> Alternatives(std::string_view lemma) const;

  // The headwords whose folded form begins with `stem` (1251): the way to a
  // lemma when no dictionary names it.
  std::vector<std::string> HeadwordsWithPrefix(std::string_view stem) const;

 private:
  std::string Read();  // checks bytes_; the problem, empty when none
  static Thesaurus Refused(std::string problem);
  struct Entry {
    std::uint32_t head = 0;            // its folded headword in heads_
    std::uint32_t begin = 0, end = 0;  // its meaning lines in bytes_
    std::uint16_t headLength = 0, meanings = 0;
  };
  // Where an entry's alternatives are in words_, once it was asked for.
  struct Words {
    std::uint32_t first = 0, count = 0;
  };
  std::string_view HeadOf(const Entry& entry) const { return std::string_view(heads_).substr(entry.head, entry.headLength); }
  // The entry of folded headword `head`, or -1.
  std::int64_t Find(std::string_view head) const;
  // Puts entries_[entry] into the hash table; false when its headword is
  // there already.
  bool Index(std::uint32_t entry);
  Words Unpack(const Entry& entry) const;

  std::string problem_;
  // The file as it was read, in UTF-8: checked whole, but only the entries
  // asked for are turned into the checker's letters. A check asks for a few
  // hundred of the 11,000 entries.
  FileBytes bytes_;
  std::string heads_;                   // the folded headwords (1251), one after another
  std::vector<Entry> entries_;  // a headword met twice keeps its first entry
  std::vector<std::uint32_t> slots_;    // a hash table of entries_: index + 1, 0 for none
  // The meaning lines of the entries asked for, in 1251; each stays where it
  // was put, and so do the views into it.
  mutable std::vector<std::unique_ptr<std::string>> texts_;
  mutable std::unordered_map<std::uint32_t, Words> unpacked_;  // by entry
  mutable std::vector<std::string_view> words_;
  mutable std::vector<std::uint32_t> sortedHeads_;  // entries by headword, made at the first search by prefix
};

}  // namespace kx
