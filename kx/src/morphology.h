// Lemmas of Russian word forms, from hunspell-ru's dictionary compiled into
// the checker at build time (kx/morph/mkmorph.cpp, format in
// morphology_data.h).
//
// Contract:
// - Words go in as the checker folds them: Windows-1251, lower case, ё as е
//   (FoldWord). Lemma texts come out the same way (ребенок, not ребёнок).
// - Analyse() gives every lemma the dictionary allows for a form, none for a
//   form it does not know: «стали» gives стать and сталь, «людей» люди,
//   «кошек» кошка. A lemma's id is stable for one table; equal ids, equal
//   lemma texts. `family` is the id the lemma is matched as: the same id but
//   for the suppletive lemmas of kx/data/suppletive.txt (люди -> человек,
//   лучше -> хороший, шел -> идти, денег -> деньги).
// - Part of speech is a coarse guess from the dictionary's suffix classes
//   and the lemma's ending: good enough to prefer synonyms of one kind, not a
//   grammar.
// - A table that is missing or damaged loads as an empty one: it knows no
//   word, and Problem() says why, in Russian (1251), for the report.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace kx {

enum class PartOfSpeech : std::uint8_t { Unknown, Noun, Adjective, Verb, Unchanging };

struct Lemma {
  std::uint32_t id = 0;      // the dictionary word
  std::uint32_t family = 0;  // the lemma it is matched as
  bool proper = false;       // the dictionary writes it with a capital (a name, a place)
  bool common = false;       // the dictionary writes it in lower case (both for Вера/вера)
  // The dictionary lists the word alone, without suffix classes: an
  // unchanging word («вдруг», «мачете») or a form of another lemma that the
  // classes do not make («денег», «людей», «сожму»). Either way its lemma is
  // not known; a word of a family is not bare (денег -> деньги).
  bool bare = false;
  PartOfSpeech partOfSpeech = PartOfSpeech::Unknown;
};

class Morphology {
 public:
  // At most this many lemmas per form; the rare form with more keeps the first.
  static constexpr std::size_t MaxLemmas = 6;
  static constexpr std::uint32_t NotFound = 0xFFFFFFFFu;

  Morphology() = default;  // knows no word
  // Reads a compiled table; the bytes must outlive the object.
  static Morphology FromTable(std::string_view table);

  bool Loaded() const { return records_ != nullptr; }
  const std::string& Problem() const { return problem_; }
  std::size_t LemmaCount() const { return recordCount_; }

  // The lemmas of a folded form into `out` (room for MaxLemmas); their number.
  std::size_t Analyse(std::string_view folded, Lemma* out) const;
  std::vector<Lemma> Analyse(std::string_view folded) const;

  std::string_view LemmaText(std::uint32_t id) const;
  // The id of a dictionary word (a lemma) written so, or NotFound.
  std::uint32_t Find(std::string_view folded) const;

 private:
  // A rule's condition on the end of the dictionary word, read once at load:
  // one mask per letter it tests, a bit per small Russian letter (а..я) and
  // one for any other byte.
  struct Rule {
    std::uint32_t classBit;
    std::string_view strip, add;
    std::uint32_t conditionBegin, conditionLength;  // in conditions_
  };
  // Rules adding one ending, in groups that strip the same letters.
  struct Group { std::string_view strip; std::uint32_t classes, begin, end; };
  struct GroupRange { std::uint32_t begin, end; };  // the groups of one ending
  // The endings as a trie read from the word's end: node 0 is the empty
  // ending; a node's children are its longer endings, one letter more.
  struct EndingNode {
    std::uint32_t child = 0, sibling = 0;  // 0: none (node 0 is no one's child)
    GroupRange groups{0, 0};
    unsigned char letter = 0;
  };

  std::uint32_t Flags(std::uint32_t id) const;
  std::uint32_t Family(std::uint32_t id, bool* listed) const;
  PartOfSpeech Guess(std::uint32_t id) const;
  void Add(std::uint32_t id, Lemma* out, std::size_t& n) const;
  bool ConditionHolds(const Rule& rule, std::string_view stem, std::string_view strip) const;
  // Find() for `stem` + `strip`, with the hash state of `stem` given.
  std::uint32_t FindJoined(std::string_view stem, std::uint32_t stemHash, std::string_view strip) const;
  // The same with the joined word's hash already taken (JoinedHash), so that
  // its slot can be fetched into the cache before it is read.
  static std::uint32_t JoinedHash(std::uint32_t stemHash, std::string_view strip);
  std::uint32_t FindHashed(std::string_view stem, std::string_view strip, std::uint32_t hash) const;
  void PrefetchSlot(std::uint32_t hash) const;
  // False when no lemma has `stem` (its hash state, before HashEnd) as a stem.
  bool MayBeStem(std::uint32_t stemHash) const;

  const unsigned char* records_ = nullptr;
  const unsigned char* slots_ = nullptr;
  const unsigned char* families_ = nullptr;
  const unsigned char* filter_ = nullptr;
  std::uint32_t filterBlocks_ = 0;
  std::string_view text_;
  std::uint32_t recordCount_ = 0, slotCount_ = 0, familyCount_ = 0;
  std::vector<Rule> rules_;             // ordered by ending, then by what they strip
  std::vector<std::uint64_t> conditions_;
  std::vector<Group> groups_;
  std::vector<EndingNode> endings_;
  std::uint32_t verbClasses_ = 0, adjectiveClasses_ = 0;
  std::string problem_;
};

// The dictionary built into the checker, loaded on first use; its bytes.
const Morphology& ShippedMorphology();
std::string_view ShippedTable();

}  // namespace kx
