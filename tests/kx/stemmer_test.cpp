#include "stemmer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "checker_letters.h"

namespace {

using kx_test::CheckerLetters;
using kx_test::Utf8Letters;

std::string Stem(const std::string& word) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(word.data());
  const std::size_t length = kx::RussianStemLength(bytes, word.size());
  EXPECT_LE(length, word.size()) << Utf8Letters(word);
  return word.substr(0, length);
}

// The reference vocabulary of the algorithm: line N of the output is the stem
// of line N of the vocabulary.
TEST(RussianStemmer, AgreesWithTheReferenceVocabulary) {
  const std::string folder = KORVAX_SHARED_DATA "/stemmer-oracle/";
  std::ifstream vocabulary(folder + "snowball_russian_voc.txt");
  std::ifstream stems(folder + "snowball_russian_output.txt");
  ASSERT_TRUE(vocabulary && stems) << "missing " << folder;

  std::size_t words = 0, mismatches = 0;
  std::string examples;
  std::string word, expected;
  while (std::getline(vocabulary, word)) {
    ASSERT_TRUE(std::getline(stems, expected)) << "the stem list ends at line " << words + 1;
    ++words;
    const std::string ours = Stem(CheckerLetters(word));
    if (ours == CheckerLetters(expected)) continue;
    if (++mismatches <= 10)
      examples += "\n  " + word + ": " + Utf8Letters(ours) + " instead of " + expected;
  }
  EXPECT_FALSE(std::getline(stems, expected)) << "the stem list is longer than the vocabulary";
  EXPECT_EQ(words, 49785u);
  EXPECT_EQ(mismatches, 0u) << mismatches << " of " << words << " words differ:" << examples;
}

struct Case {
  const char* word;
  const char* stem;
  const char* shows;
};

TEST(RussianStemmer, EachStepOnItsOwn) {
  const Case cases[] = {
      {"прочитав", "прочита", "perfective gerund after а: the а stays"},
      {"получив", "получ", "perfective gerund with its own vowel"},
      {"плывши", "плывш", "'вши' with no а or я before it in RV: the noun ending goes instead"},
      {"улыбнулся", "улыбнул", "reflexive cut; 'л' is no verb ending after у"},
      {"читающий", "чита", "participle after а, cut with the adjective"},
      {"поющий", "поющ", "participle not after а or я: only the adjective goes"},
      {"говорит", "говор", "verb ending with its own vowel"},
      {"делала", "дела", "verb ending after а: the а stays"},
      {"села", "сел", "'ла' not after а or я is no verb ending: the noun ending goes"},
      {"книгами", "книг", "noun ending, the longest one"},
      {"гениев", "ген", "a final и left by the noun ending"},
      {"бдительность", "бдительн", "derivational ending inside R2"},
      {"радость", "радост", "derivational ending outside R2 stays; the soft sign goes"},
      {"красивейший", "красив", "superlative"},
      {"длиннейший", "длин", "superlative, then нн becomes н"},
      {"длинный", "длин", "нн becomes н"},
      {"семьей", "сем", "the soft sign left by the noun ending"},
      {"мне", "мне", "nothing after the first vowel"},
      {"в", "в", "no vowel at all"},
      {"ёлками", "елк", "ё read as е"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8Letters(Stem(CheckerLetters(c.word))), c.stem) << c.word << ": " << c.shows;
}

// Words the checker does not stem come back whole, whatever their endings.
TEST(RussianStemmer, LeavesOtherWordsWhole) {
  const std::string cases[] = {
      "hello",
      CheckerLetters("кто-то"),
      CheckerLetters("книгами") + "x",
      "x" + CheckerLetters("книгами"),
      "\xCA" + CheckerLetters("нигами"),  // a capital К: the caller folds case first
      CheckerLetters("книгами") + "\xB8",  // an unfolded ё
      std::string(),
  };
  for (const std::string& word : cases) EXPECT_EQ(Stem(word), word) << Utf8Letters(word);
}

}  // namespace
