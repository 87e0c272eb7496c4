// Pleonasms: two words of which one says what the other does, found by lemma
// in either order with a few words between, and not where the two only stand
// near each other by chance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aids_fixture.h"
#include "pleonasms.h"

namespace {

// "a/b" of each pleonasm's detail line.
std::vector<std::string> PleonasmWords(const kx::Outcome& outcome) {
  std::vector<std::string> words;
  const std::vector<std::string> body = kx_test::Body(outcome);
  // Stops one line short because the detail line is read from i + 1; a summary that ends the body
  // is passed over, and an empty body gives no turn at all.
  for (std::size_t i = 0; i + 1 < body.size(); ++i) {
    if (body[i].find("(плеоназм): ") == std::string::npos) continue;
    const std::string& detail = body[i + 1];
    const std::size_t begin = detail.find_first_not_of(' ');
    words.push_back(detail.substr(begin, detail.find(" dist = ") - begin));
  }
  return words;
}

TEST(Pleonasm, FoundByLemmaInEitherOrderWithAFewWordsBetween) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> found;
  };
  // Expected words are in lower case with ё written as е, and in the order of the text, not of the
  // list: «вернёмся обратно» gives "вернемся/обратно", «Обратно он вернулся» gives
  // "обратно/вернулся". An empty list means that no pleonasm may be reported.
  const Case cases[] = {
      {"side by side", "Он вернулся обратно.", {"вернулся/обратно"}},
      {"other forms of both", "Мы вернёмся обратно, когда свободные вакансии закроют.", {"вернемся/обратно", "свободные/вакансии"}},
      {"words between", "Он вернулся к себе домой обратно.", {"вернулся/обратно"}},
      {"the other order", "Обратно он вернулся только к ночи.", {"обратно/вернулся"}},
      {"a month's name", "В мае месяце мы впервые познакомились.", {"мае/месяце", "впервые/познакомились"}},
      {"a suppletive lemma", "Толпа людей стояла у ворот.", {"толпа/людей"}},
      {"capitalised at the start", "Памятный сувенир лежал на столе.", {"памятный/сувенир"}},
      {"other sentences", "Он вернулся домой. Обратно его не пустили.", {}},
      {"a comma between: two thoughts", "Он вернулся, а обратно уже не поехал.", {}},
      {"too far apart", "Он вернулся в свой старый добрый дом обратно.", {}},
      {"an adverb of the list is no adjective", "Вдруг раздался внезапный смех.", {}},
      {"an adjective of the list is no adverb", "Это действительно факт.", {}},
      {"a particle changes the word", "Опять-таки повторю свой вопрос.", {}},
      {"the two words of an entry, not of two entries", "Он вернулся вниз.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PleonasmWords(kx_test::CheckWithAids(c.text)), c.found);
  }
}

TEST(Pleonasm, IsAnEntryOfTheReportAtEveryThresholdWithTheWordThatCanGo) {
  // The first list spells out its type because the loop can't deduce one from a bare inner brace
  // list; the second is then converted to it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-a"}, {"-a", "-s1000", "-c50000", "-l1"}}) {
    // «Вакансия» stands here without «свободная», so half of an entry must not count as a find.
    const kx::Outcome out = kx_test::CheckWithAids("Вакансия была. Он спустился вниз по лестнице.", args);
    const std::vector<std::string> body = kx_test::Body(out);
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[0], "Стр. 1 (плеоназм): Вакансия была. Он [спустился] [вниз] по лестнице.");
    EXPECT_EQ(body[1], "   спустился/вниз dist = 1 line 1 sim = 0 badness = 1000; лишнее: вниз");
    // Pleonasms have a count of their own in the totals: this one leaves the repeats at 0.
    EXPECT_EQ(kx_test::LinesWith(out, "найдено повторов: 0 (0,0 на 1000 слов), плеоназмов: 1.").size(), 1u);
  }
}

TEST(Pleonasm, AndPairsComeInTextOrder) {
  const kx::Outcome out = kx_test::CheckWithAids("Кошка спала на печи, а рыжая кошка ела, а потом поднялась вверх по стволу.");
  const std::vector<std::string> body = kx_test::Body(out);
  // A finding takes two lines, summary then detail, so two findings need four lines and the second
  // summary is body[2]. The assertion ends the test before the indexing below could run past the
  // end.
  ASSERT_GE(body.size(), 4u);
  EXPECT_EQ(body[0].rfind("Стр. 1: [Кошка] спала на печи, а рыжая [кошка]", 0), 0u) << body[0];
  EXPECT_EQ(body[2].rfind("Стр. 1 (плеоназм): ", 0), 0u) << body[2];
}

TEST(Pleonasm, OurListHasEveryEntryParsed) {
  std::FILE* file = std::fopen(KX_PLEONASMS_FILE, "rb");
  ASSERT_NE(file, nullptr);
  std::size_t entries = 0;
  char line[512];
  // Counts the entries without the parser's help, so a line that the parser drops shows up as a
  // difference. An entry must fit in 511 bytes: fgets would return a longer one in pieces, each
  // counted again.
  while (std::fgets(line, sizeof line, file))
    if (line[0] != '#' && line[0] != '\n') ++entries;
  std::fclose(file);
  // Without this floor an empty list would pass, as 0 entries parsed out of 0.
  EXPECT_GE(entries, 300u);
  EXPECT_EQ(kx::PleonasmEntryCount(), entries) << "a line of the list is not an entry of two words, one in ( )";
}

}  // namespace
