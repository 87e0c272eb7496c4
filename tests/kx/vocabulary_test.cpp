// The vocabulary of a large text is built in parts on several threads and
// merged: it must be the one built on one thread, field for field; and a
// part that fails reaches the caller once every part has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cp1251.h"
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
