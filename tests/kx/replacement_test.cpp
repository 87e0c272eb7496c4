// Replacements for the later word of a pair, from the thesaurus beside the
// checker: words of its lemma's part of speech, none that repeats nearby; and
// a missing or damaged thesaurus that only turns them off.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aids_fixture.h"
#include "aid_lemmas.h"
#include "thesaurus.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The synonyms and similar terms of a headword, read from the file with no
// help from the checker's parser (UTF-8).
std::vector<std::string> FileAlternatives(const std::string& headword) {
  std::istringstream lines(Slurp(KX_THESAURUS_FILE));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(headword + "|", 0) != 0) continue;
    const int meanings = std::stoi(line.substr(headword.size() + 1));
    std::vector<std::string> words;
    for (int m = 0; m < meanings && std::getline(lines, line); ++m) {
      if (line.rfind("(синоним)|", 0) != 0 && line.rfind("(сходный термин)|", 0) != 0) continue;
      std::istringstream fields(line.substr(line.find('|') + 1));
      for (std::string w; std::getline(fields, w, '|');) words.push_back(w);
    }
    return words;
  }
  return {};
}

// The replacements of the first detail line that has any, in UTF-8.
std::vector<std::string> Replacements(const kx::Outcome& outcome, const std::string& pair) {
  for (const std::string& line : kx_test::Details(outcome)) {
    if (line.find("   " + pair + " dist = ") != 0) continue;
    const std::size_t at = line.find("; замены: ");
    if (at == std::string::npos) return {};
    std::vector<std::string> words;
    std::istringstream list(line.substr(at + std::string("; замены: ").size()));
    for (std::string w; std::getline(list, w, ',');) words.push_back(w[0] == ' ' ? w.substr(1) : w);
    return words;
  }
  ADD_FAILURE() << "no detail line for " << pair;
  return {};
}

TEST(Replacement, ComeFromTheThesaurusInItsOrderOfTheSamePartOfSpeech) {
  struct Case {
    const char* text;
    const char* pair;
    const char* lemma;       // the headword of the later word
    kx::WordClass wanted;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Она попробовала горох - невкусно, потом попробовала корки.", "попробовала/попробовала", "попробовать",
       kx::WordClass::Verb, {"отведать", "испробовать"}},
      // «махина» stands among the adjectives of «большой» in the file.
      {"Это большой город, большого сада в нем нет.", "большой/большого", "большой", kx::WordClass::Adjective,
       {"большущий", "крупный", "немалый", "знатный", "здоровый"}},
      // «пошла» is also a form of «пошлый», whose synonyms are «грубый», «низкий»...
      {"Он сказал: \"Пойдем!\" И она пошла.", "пойдем/пошла", "пойти", kx::WordClass::Verb, {"сходить"}},
      // «домой» and «загородный дом» are among the terms of «дом».
      {"Мы видели дом, а за ним еще дом.", "дом/дом", "дом", kx::WordClass::Other,
       {"здание", "дворец", "изба", "хата", "хижина"}},
  };
  const kx::Morphology& m = kx::ShippedMorphology();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Replacements come with every reported pair, a likely figure's too (shown at -s0).
    const std::vector<std::string> got = Replacements(kx_test::CheckWithAids(c.text, {"-a", "-s0"}), c.pair);
    EXPECT_EQ(got, c.expected);
    const std::vector<std::string> file = FileAlternatives(c.lemma);
    for (const std::string& w : got) {
      EXPECT_NE(std::find(file.begin(), file.end(), w), file.end()) << w << " is no alternative of " << c.lemma;
      EXPECT_EQ(kx::LemmaClass(m, text::Utf8To1251(w)), c.wanted) << w;
    }
  }
}

TEST(Replacement, NeverAWordThatStandsNearby) {
  // «отведать» stands in the same sentence, as «отведала».
  const kx::Outcome out = kx_test::CheckWithAids("Она попробовала горох, потом попробовала корки и отведала хлеба.");
  EXPECT_EQ(Replacements(out, "попробовала/попробовала"), std::vector<std::string>{"испробовать"});
}

TEST(Replacement, WithoutTheThesaurusTheReportSaysSoOnceAndGoesOn) {
  const std::string missing = ::testing::TempDir() + "no-such-thesaurus.dat";
  const kx::Outcome out = kx_test::CheckWithThesaurus("Кошка спала на печи, а рыжая кошка ела. Собака лаяла, и собаку прогнали.", missing);
  EXPECT_EQ(kx_test::PairWords(out), (std::vector<std::string>{"кошка/кошка", "собака/собаку"}));
  EXPECT_TRUE(kx_test::LinesWith(out, "; замены: ").empty());
  EXPECT_EQ(kx_test::LinesWith(out, "замены не предлагаются").size(), 1u);
  // With no pair the file is not even looked for.
  EXPECT_TRUE(kx_test::LinesWith(kx_test::CheckWithThesaurus("Кошка спала.", missing), "замены").empty());
}

TEST(Replacement, ADamagedThesaurusIsTreatedAsAMissingOne) {
  const std::string real = Slurp(KX_THESAURUS_FILE);
  ASSERT_GT(real.size(), 1000000u);
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
  const std::string head = "UTF-8\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut short in an entry", real.substr(0, real.find("(синоним)", real.size() / 2) + 5)},
      {"cut short after a headword", head + "дом|3\n(синоним)|здание\n"},
      {"binary junk", binary},
      {"junk after a good start", real.substr(0, 5000) + binary},
      {"a huge line", head + "дом|1\n(синоним)|" + std::string(8u << 20, 'a') + "\n"},
      {"a huge count", head + "дом|99999999999999999999\n(синоним)|здание\n"},
      {"no encoding line", real.substr(real.find('\n') + 1)},
      {"another encoding", "KOI8-R\n" + real.substr(real.find('\n') + 1)},
      {"a meaning line for a headword", head + "(синоним)|здание\n"},
      {"no headword at all", head + "\n\n"},
  };
  const std::string path = ::testing::TempDir() + "damaged-thesaurus.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kx::Thesaurus parsed = kx::Thesaurus::Parse(c.bytes);
    EXPECT_FALSE(parsed.Usable());
    EXPECT_EQ(parsed.Headwords(), 0u);
    {
      std::ofstream out(path, std::ios::binary);
      out << c.bytes;
    }
    const kx::Outcome out = kx_test::CheckWithThesaurus("Кошка спала на печи, а рыжая кошка ела.", path);
    EXPECT_EQ(kx_test::PairWords(out), std::vector<std::string>{"кошка/кошка"});
    EXPECT_EQ(kx_test::LinesWith(out, "замены не предлагаются").size(), 1u);
    EXPECT_EQ(out.exitCode, kx::Checked);
  }
  std::remove(path.c_str());
}

TEST(Replacement, TheShippedThesaurusLoadsWhole) {
  const kx::Thesaurus t = kx::Thesaurus::Load(KX_THESAURUS_FILE);
  ASSERT_TRUE(t.Usable()) << text::Cp1251ToUtf8(t.Problem());
  EXPECT_GT(t.Headwords(), 10000u);
  // Antonyms replace nothing: «быстро» has «медленно» as one.
  const std::vector<std::string_view> fast = t.Alternatives(text::Utf8To1251("быстро"));
  EXPECT_EQ(std::find(fast.begin(), fast.end(), text::Utf8To1251("медленно")), fast.end());
  EXPECT_NE(std::find(fast.begin(), fast.end(), text::Utf8To1251("живо")), fast.end());
}

}  // namespace
