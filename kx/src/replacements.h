// Replacements for the later word of a reported pair, from the thesaurus
// beside the checker, which is read only when a pair needs it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "aid_lemmas.h"
#include "morphology.h"
#include "pairs.h"
#include "thesaurus.h"
#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

constexpr std::size_t MaxReplacements = 5;

class Replacements {
 public:
  // `path`: the thesaurus file; nothing is read yet.
  explicit Replacements(std::string path) : path_(std::move(path)) {}

  // Up to MaxReplacements words (1251) for the later word of `pair`: the
  // thesaurus's alternatives of its lemma of the same word class, none of
  // which (nor its root) stands within `context` words of either word of
  // the pair. The first call reads the thesaurus.
  std::vector<std::string> For(const Pair& pair, const std::vector<Word>& words, const Vocabulary& v, int context);

  // The thesaurus of `path` read ahead (on a thread, while the text was
  // analysed): the first call takes it instead of reading the file, so that
  // the replacements and Problem() are the same as without.
  void Preloaded(Thesaurus thesaurus) { preloaded_ = std::move(thesaurus); }

  // Why there are none at all (1251), once the thesaurus was needed and
  // proved missing or damaged; empty otherwise.
  std::string Problem() const { return thesaurus_ && !thesaurus_->Usable() ? thesaurus_->Problem() : std::string(); }

  // The thesaurus's lemma for form `form` of `v` whose pair's other word is
  // `partnerForm`, "" when it has none.
  std::string HeadwordOf(const Vocabulary& v, std::uint32_t form, std::uint32_t partnerForm);

 private:
  const Thesaurus& Loaded();
  // What the check of an alternative needs, worked out once per word: a
  // novel reports thousands of pairs of a few hundred lemmas.
  struct Alternative {
    WordClass wordClass = WordClass::Other;
    std::vector<std::string> stems;        // of its parts longer than three letters
    std::vector<std::uint32_t> families;   // their lemmas' families
  };
  const Alternative& Describe(const Morphology& m, std::string_view word);
  // The thesaurus's lemma of a pair's later word, with what its
  // alternatives are checked against.
  struct Headword {
    std::string lemma;  // "" for none
    std::string stem;
    WordClass wordClass = WordClass::Other;
  };
  std::string path_;
  std::optional<Thesaurus> thesaurus_;
  std::optional<Thesaurus> preloaded_;
  std::unordered_map<std::uint64_t, Headword> headwords_;  // by the pair's form ids
  // By the word's text: the same word stands in many entries. The views are
  // the thesaurus's own.
  std::unordered_map<std::string_view, Alternative> alternatives_;
  // The stems and families around the pair at hand, kept for their room.
  std::vector<std::string_view> nearStems_;
  std::vector<std::uint32_t> nearFamilies_;
};

}  // namespace kx
