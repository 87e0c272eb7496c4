// The vocabulary of a large text is built in parts on several threads and
// merged: it must be the one built on one thread, field for field, and so
// must the names taken from it; and a part that fails reaches the caller
// once every part has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "names.h"
#include "parallel.h"
#include "tokenizer.h"
#include "vocabulary.h"

using namespace text::literals;

namespace {

// Restores the default number of threads, whatever a test ends with.
struct ThreadLimitGuard {
  ~ThreadLimitGuard() { kx::SetThreadLimit(0); }
};

std::string LargeText() {
  std::ifstream in(std::string(KORVAX_SHARED_DATA) + "/texts/dostoevsky_bratya_karamazovy.txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // Mixed case, ё and a soft hyphen, so that the parts fold what they read.
  return text::Utf8To1251(s.str() + " ДОМ Дом дом ёлка ЁЛКА по") + "\xAD" + text::Utf8To1251("Словно");
}

void ExpectSameVocabulary(const kx::Vocabulary& a, const kx::Vocabulary& b) {
  ASSERT_EQ(a.forms.size(), b.forms.size());
  EXPECT_EQ(a.tokenForm, b.tokenForm);
  EXPECT_EQ(a.stemCount, b.stemCount);
  ASSERT_EQ(a.lemmas.size(), b.lemmas.size());
  std::size_t differ = 0;
  for (std::size_t k = 0; k < a.lemmas.size(); ++k)
    differ += a.lemmas[k].id != b.lemmas[k].id || a.lemmas[k].family != b.lemmas[k].family;
  for (std::size_t id = 0; id < a.forms.size(); ++id) {
    const kx::Form &f = a.forms[id], &g = b.forms[id];
    differ += f.text != g.text || f.stem != g.stem || f.stemLength != g.stemLength || f.count != g.count ||
              f.head != g.head || f.cyrillic != g.cyrillic || f.functionWord != g.functionWord ||
              f.frequent != g.frequent || f.lemmaBegin != g.lemmaBegin || f.lemmaCount != g.lemmaCount ||
              f.familyCount != g.familyCount || f.families != g.families || f.suppletive != g.suppletive ||
              f.commonWord != g.commonWord || f.verb != g.verb || f.participle != g.participle;
  }
  EXPECT_EQ(differ, 0u);
}

TEST(Vocabulary, PartsOnThreadsMergeIntoTheOneThreadVocabulary) {
  ThreadLimitGuard guard;
  const std::string text = LargeText();
  const kx::TokenizedText tokens = kx::Tokenize(text);
  ASSERT_GT(tokens.words.size(), 200000u);  // enough for several parts
  kx::SetThreadLimit(1);
  const kx::Vocabulary one = kx::BuildVocabulary(text, tokens.words, 50);
  ASSERT_GT(one.forms.size(), 30000u);
  EXPECT_EQ(one.forms[one.tokenForm.back()].text, "пословно"_1251);
  for (unsigned threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    kx::SetThreadLimit(threads);
    ExpectSameVocabulary(one, kx::BuildVocabulary(text, tokens.words, 50));
  }
}

// A made-up word for number `n`: its digits as small Russian letters,
// capitalised when asked.
std::string MadeUpWord(std::size_t n, bool capital = false) {
  std::string word = "\xEF\xEE";  // «по»
  for (; n != 0; n /= 32) word += static_cast<char>(0xE0 + n % 32);
  if (capital) word[0] = static_cast<char>(0xCF);
  return word;
}

// Forms met at the edges of the parts, for every number of parts from 2 to 6:
// a form first met at a part's first word, one at the last word of the part
// before that the next part meets again, and two that a part meets in one
// order and the next, where both are new to the text, in the other.
TEST(Vocabulary, FormsFirstMetAtTheEdgesOfPartsKeepTheirOrderOfFirstAppearance) {
  ThreadLimitGuard guard;
  constexpr std::size_t Words = 240000;  // up to 6 parts of 40,000
  std::vector<std::string> words(Words);
  for (std::size_t i = 0; i < Words; ++i) words[i] = MadeUpWord(i * 2654435761u % 3000 + 1, i % 7 == 0);
  std::size_t fresh = 100000;
  for (std::size_t parts = 2; parts <= 6; ++parts)
    for (std::size_t k = 1; k < parts; ++k) {
      const std::size_t edge = Words * k / parts;
      const std::string split = MadeUpWord(fresh++), first = MadeUpWord(fresh++, true);
      const std::string a = MadeUpWord(fresh++), b = MadeUpWord(fresh++);
      words[edge - 1] = split;
      words[edge] = first;
      words[edge + 1] = split;
      words[edge + 2] = b;  // this part meets b, then a
      words[edge + 3] = a;
      words[edge + Words / parts - 3] = a;  // well inside the next part (or the last): a, then b
      words[edge + Words / parts - 2] = b;
    }
  std::string text;
  for (const std::string& w : words) text += w + ' ';
  const kx::TokenizedText tokens = kx::Tokenize(text);
  ASSERT_EQ(tokens.words.size(), Words);
  kx::SetThreadLimit(1);
  const kx::Vocabulary one = kx::BuildVocabulary(text, tokens.words, 50);
  // In order of first appearance: the form of word 0 is form 0, and a form
  // met first at an edge comes after every form met before it.
  EXPECT_EQ(one.tokenForm[0], 0u);
  std::uint32_t next = 0;
  for (std::uint32_t id : one.tokenForm) {
    ASSERT_LE(id, next);
    if (id == next) ++next;
  }
  EXPECT_EQ(next, one.forms.size());
  const kx::NameStems stems = kx::ClassifyStems(tokens.words, one);
  const std::vector<bool> names = kx::NameWords(tokens.words, one, stems, std::vector<bool>(stems.mixed.size(), true));
  for (unsigned threads : {2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(threads);
    kx::SetThreadLimit(threads);
    ASSERT_EQ(kx::PartsFor(Words, 40000), threads);
    const kx::Vocabulary many = kx::BuildVocabulary(text, tokens.words, 50);
    ExpectSameVocabulary(one, many);
    const kx::NameStems manyStems = kx::ClassifyStems(tokens.words, many);
    EXPECT_EQ(manyStems.kind, stems.kind);
    EXPECT_EQ(manyStems.mixed, stems.mixed);
    EXPECT_EQ(manyStems.mixedExample, stems.mixedExample);
    EXPECT_EQ(kx::NameWords(tokens.words, many, manyStems, std::vector<bool>(stems.mixed.size(), true)), names);
  }
}

TEST(Parallel, StepsRunInTurnAndAFailingOneEndsTheWork) {
  constexpr std::size_t Parts = 5;
  std::vector<int> first(Parts), sums(Parts);
  std::atomic<int> third{0};
  const auto run = [&] {
    kx::RunPhases(Parts, {
      [&](std::size_t k) { first[k] = static_cast<int>(k) + 1; },
      [&](std::size_t k) {  // every part of the step before has ended
        for (int f : first) sums[k] += f;
        if (k == 3) throw std::runtime_error("part 3");
      },
      [&](std::size_t) { ++third; },
    });
  };
  // Many times: a thread slow to wake from one step's end once saw the next
  // step's failure and left, and the others waited for it for ever.
  for (int round = 0; round < 200; ++round) {
    std::fill(sums.begin(), sums.end(), 0);
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(sums, std::vector<int>(Parts, 15));
    EXPECT_EQ(third, 0);
  }
}

TEST(Parallel, APartThatFailsReachesTheCallerAfterEveryPartHasEnded) {
  std::atomic<int> ran{0};
  const auto parts = [&](std::size_t k) {
    if (k == 2) throw std::runtime_error("part 2");
    ++ran;
  };
  EXPECT_THROW(kx::RunParts(4, parts), std::runtime_error);
  EXPECT_EQ(ran, 3);
}

TEST(Parallel, ShortWorkStaysOnOneThread) {
  ThreadLimitGuard guard;
  kx::SetThreadLimit(8);
  struct Case { std::size_t items, minimum, parts; };
  const Case cases[] = {{0, 100, 1}, {99, 100, 1}, {250, 100, 2}, {100000, 100, 8}};
  for (const Case& c : cases) EXPECT_EQ(kx::PartsFor(c.items, c.minimum), c.parts) << c.items;
  kx::SetThreadLimit(1);
  EXPECT_EQ(kx::PartsFor(100000, 100), 1u);
}

}  // namespace
