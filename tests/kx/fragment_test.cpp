// The summary line of a pair as a reader sees it: where, and a fragment that
// can be found in the text again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_fixture.h"
#include "fragment.h"

namespace {

struct Case {
  const char* name;
  const char* text;
  std::vector<std::string> args;
  const char* summary;  // the first body line
};

TEST(Fragment, ShowsBothWordsMarkedInAShortPieceOfTheirText) {
  const Case cases[] = {
      {"a paragraph's indent and trailing spaces go", "    Кошка спала, потом кошка ела.   ", {"-a"},
       "Стр. 1: [Кошка] спала, потом [кошка] ела."},
      {"long sides are cut at a word, with an ellipsis",
       "Долгая дорога через поле и лес утомила всех путников, и кошка спала, потом кошка ела, а мы снова пошли по дороге "
       "домой.",
       {"-a"}, "Стр. 1: ...лес утомила всех путников, и [кошка] спала, потом [кошка] ела, а мы снова пошли по..."},
      {"a long gap between the words is elided",
       "Кошка ходила по крыше сарая, потом спустилась вниз, обошла весь двор, заглянула в амбар, понюхала траву у "
       "забора, посидела на крыльце, и только вечером кошка уснула.",
       {"-a", "-l40"}, "Стр. 1: [Кошка] ходила по крыше сарая, потом спустилась ... посидела на крыльце, и только вечером [кошка] уснула."},
      {"two lines: both numbers, the break a space", "Кошка спала.\nКошка ела.", {"-a"}, "Стр. 1-2: [Кошка] спала. [Кошка] ела."},
      {"quotes, dashes and ellipses in ASCII", "«Кошка спала» — потом кошка ела…", {"-a"}, "Стр. 1: \"[Кошка] спала\" - потом [кошка] ела..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> body = kx_test::Body(kx_test::CheckText(c.text, c.args));
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body[0], c.summary);
  }
}

TEST(Fragment, ReportTextHoldsOnlyWhatTheShellConvertsBack) {
  // 1251: « » — … no-break space, a Latin-1 sign, a control character, a soft hyphen.
  EXPECT_EQ(kx::ReportSafe("\xAB\xE0\xBB \x97 \x85\xA0\xA9\x01\xAD\xB9\xB7\xA8"), "\"\xE0\" - ... ? \xB9\xB7\xA8");
  EXPECT_EQ(kx::WithoutDetailLabel("a dist = 1 b dist = 2"), "a dist= 1 b dist= 2");
}

}  // namespace
