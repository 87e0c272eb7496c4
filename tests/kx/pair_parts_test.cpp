// The pair search split by ranges of words, and the whole check of a large
// text on threads: the same pairs, weighed the same, the same report as on
// one thread, wherever the ranges begin.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aids_fixture.h"
#include "pairs.h"
#include "parallel.h"
#include "Cp1251.h"
#include "tokenizer.h"
#include "vocabulary.h"

namespace {

struct ThreadLimitGuard {
  ~ThreadLimitGuard() { kx::SetThreadLimit(0); }
};

// Paragraphs of every kind the weighing reads differently: a dialogue with
// turns, a quotation running over many words, verse, plain narration, set off
// by blank lines and CR LF, with repeats inside each and across their edges.
std::string Fixture() {
  const char* paragraphs[] = {
      "- Я еду домой, еду сейчас, - сказал он. - Еду и не спорь!\n- Нет, не едешь. - Нет, еду!\n",
      "Он сказал: «Дорога длинная, дорога трудная, и по этой дороге мы пойдем долго, долго, "
      "пока дорога не кончится, а дорога кончится не скоро».\n",
      "Мороз и солнце, день чудесный\nЕще ты дремлешь, друг чудесный,\nПора, красавица, проснись\n"
      "Открой сомкнуты негой взоры\r\nНавстречу северной Авроры\r\n",
      "Старая лошадь тянула телегу, и лошади было тяжело. Телега скрипела, телега качалась, "
      "а лошадь шла и шла. Дом стоял у дороги, и в доме горел свет.\r\n",
      "Красивая девушка шла по длинной дороге мимо старого дома, где красота была везде, "
      "и красивая дорога вела к дому. Сказал, что скажет, и сказал.\n",
  };
  std::string utf8;
  // The paragraphs in changing orders, with and without blank lines between.
  for (int round = 0; round < 12; ++round) {
    for (int k = 0; k < 5; ++k) {
      utf8 += paragraphs[(k * (round + 1) + round) % 5];
      if ((round + k) % 3 != 0) utf8 += (round % 2 ? "\r\n" : "\n");
    }
  }
  return text::Utf8To1251(utf8);
}

bool SamePairs(const std::vector<kx::Pair>& a, const std::vector<kx::Pair>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const kx::Pair &p = a[k], &q = b[k];
    if (p.first != q.first || p.second != q.second || p.distance != q.distance || p.similarity != q.similarity ||
        p.badness != q.badness || p.intended != q.intended)
      return false;
  }
  return true;
}

TEST(PairSearch, PartsFindAndWeighThePairsOfOnePass) {
  const std::string text = Fixture();
  const kx::TokenizedText tokens = kx::Tokenize(text);
  const kx::Vocabulary v = kx::BuildVocabulary(text, tokens.words, 0);
  const kx::WordSet checked = kx::CheckedWords(text, tokens.words, v, {});
  ASSERT_GT(tokens.words.size(), 1000u);
  for (const int context : {1, 3, 9, 40}) {
    SCOPED_TRACE("context " + std::to_string(context));
    const kx::PairSettings settings{context, 0};
    const std::vector<kx::Pair> one = kx::FindPairs(text, tokens, v, checked, settings, 1);
    // The fixture reaches what the split could break: pairs across the
    // ranges' edges, pairs the signs mark as meant and ones they do not.
    std::size_t intended = 0;
    for (const kx::Pair& p : one) intended += p.intended;
    if (context >= 9) {
      ASSERT_GT(one.size(), 100u);
      ASSERT_GT(intended, 10u);
      ASSERT_LT(intended, one.size());
    }
    // So many splits that a range begins at nearly every word of a paragraph.
    for (std::size_t parts = 2; parts <= 70; ++parts) {
      SCOPED_TRACE("parts " + std::to_string(parts));
      EXPECT_TRUE(SamePairs(kx::FindPairs(text, tokens, v, checked, settings, parts), one));
    }
    // More parts than words: a part of a word or none.
    EXPECT_TRUE(SamePairs(kx::FindPairs(text, tokens, v, checked, settings, tokens.words.size() + 5), one));
  }
}

TEST(PairSearch, OnlyLargeTextsAreSplit) {
  struct Case { std::size_t words, forms, threads, parts; };
  const Case cases[] = {{500, 300, 8, 1},          {39999, 9000, 8, 1},        {40000, 9000, 8, 2},
                        {293000, 37000, 8, 8},     {293000, 37000, 1, 1},      {293000, 37000, 3, 3},
                        // The largest texts: as many parts as their tables have room for.
                        {30000000, 2000000, 8, 2}, {30000000, 6000000, 8, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(kx::PairSearch::PartsFor(c.words, c.forms, c.threads), c.parts)
        << c.words << " words, " << c.forms << " forms, " << c.threads << " threads";
}

std::string Novel() {
  std::ifstream in(std::string(KORVAX_SHARED_DATA) + "/texts/dostoevsky_bratya_karamazovy.txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The whole check of a large text, its stages side by side on threads and
// the thesaurus read ahead, writes the report of one thread line for line:
// with the thesaurus, and with none (its problem line in its place).
TEST(PairSearch, ALargeTextOnThreadsIsReportedAsOnOneThread) {
  ThreadLimitGuard guard;
  const std::string novel = Novel();
  ASSERT_GT(novel.size(), 1u << 20);
  const std::string missing = ::testing::TempDir() + "no-such-thesaurus.dat";
  for (const std::string& thesaurus : {std::string(KX_THESAURUS_FILE), missing}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-a"}, std::vector<std::string>{"-a", "-rg", "-s300"}}) {
      SCOPED_TRACE(thesaurus + " " + args.back());
      kx::SetThreadLimit(1);
      const kx::Outcome one = kx_test::CheckWithThesaurus(novel, thesaurus, args);
      kx::SetThreadLimit(6);
      const kx::Outcome six = kx_test::CheckWithThesaurus(novel, thesaurus, args);
      ASSERT_EQ(one.exitCode, kx::Checked);
      EXPECT_GT(one.report.Lines().size(), 1000u);
      EXPECT_TRUE(one.report.Utf8() == six.report.Utf8());
      EXPECT_TRUE(one.editorLines == six.editorLines);
      EXPECT_EQ(one.notes, six.notes);
      EXPECT_EQ(one.exitCode, six.exitCode);
    }
  }
}

}  // namespace
