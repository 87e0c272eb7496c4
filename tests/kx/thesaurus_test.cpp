// Reading the thesaurus file: every byte of it is checked before any of it is
// used, wherever a fault stands, though only the entries asked for are taken
// apart; and each entry is found as written, the file's last one too.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "thesaurus.h"

namespace {

const std::string Binary = text::Utf8To1251(
    "Словарь замен th_ru_RU_v2.dat поврежден: в нем двоичные данные или не UTF-8; замены не предлагаются.");

std::vector<std::string> Offered(const kx::Thesaurus& t, const std::string& headUtf8) {
  std::vector<std::string> out;
  for (const std::string_view w : t.Alternatives(text::Utf8To1251(headUtf8))) out.push_back(text::Cp1251ToUtf8(w));
  return out;
}

// Forty entries of Russian words, so that faults can be put at every place
// of a run of letters, whatever its alignment in memory.
std::string Entries() {
  std::string file = "UTF-8\n";
  const char* const words[] = {"дом", "лес", "река", "поле", "гора"};
  for (int k = 0; k < 40; ++k) {
    const std::string n = std::to_string(k);
    file += std::string(words[k % 5]) + n + "|2\n(синоним)|жилище" + n + "|строение|хоромы\n(антоним)|пустошь\n";
  }
  return file;
}

// The places of whole characters inside the words of the meaning lines.
std::vector<std::size_t> PlacesInWords(const std::string& file) {
  std::vector<std::size_t> places;
  for (std::size_t at = file.find(")|"); at != std::string::npos; at = file.find(")|", at + 1))
    for (std::size_t k = at + 2; k < file.size() && file[k] != '\n'; ++k)
      if ((static_cast<unsigned char>(file[k]) & 0xC0) != 0x80) places.push_back(k);
  return places;
}

TEST(Thesaurus, ABadByteAnywhereRefusesTheWholeFile) {
  const std::string good = Entries();
  ASSERT_TRUE(kx::Thesaurus::Parse(good).Usable());
  const std::vector<std::size_t> places = PlacesInWords(good);
  ASSERT_GT(places.size(), 1000u);
  struct Case {
    const char* name;
    const char* bytes;
    bool refused;
  };
  const Case cases[] = {
      {"a control byte", "\x01", true},
      {"DEL", "\x7F", true},
      {"a byte UTF-8 never has", "\xFF", true},
      {"an overlong form", "\xC0\x80", true},
      {"a surrogate", "\xED\xA0\x80", true},
      {"past Unicode", "\xF4\x90\x80\x80", true},
      {"a lead byte alone", "\xD0", true},
      {"a continuation byte alone", "\x80", true},
      {"a letter cut short by a line end", "\xD1\n", true},
      // Characters that are no Russian letters, but sound UTF-8.
      {"a tab", "\t", false},
      {"a guillemet", "\xC2\xAB", false},
      {"a dash", "\xE2\x80\x94", false},
      {"a letter beyond 1251", "\xF0\x9F\x98\x80", false},
      {"a Ukrainian letter", "\xD1\x96", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int wrong = 0;
    for (const std::size_t at : places) {
      const kx::Thesaurus t = kx::Thesaurus::Parse(good.substr(0, at) + c.bytes + good.substr(at));
      if (c.refused ? t.Problem() != Binary || t.Headwords() != 0 : !t.Usable()) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << places.size() << " places";
  }
  // A fault in the last entry, never asked for, refuses the first one too.
  const kx::Thesaurus t = kx::Thesaurus::Parse(good.substr(0, places.back()) + "\x01" + good.substr(places.back()));
  EXPECT_EQ(t.Problem(), Binary);
  EXPECT_TRUE(Offered(t, "дом0").empty());
}

TEST(Thesaurus, EachEntryIsFoundAsWritten) {
  struct Case {
    const char* name;
    std::string file;
    const char* head;
    std::vector<std::string> offered;
    std::size_t headwords;
  };
  const std::string head = "UTF-8\n";
  const Case cases[] = {
      {"the last entry with no line end", head + "лес|1\n(синоним)|бор\nдом|1\n(синоним)|здание|изба", "дом",
       {"здание", "изба"}, 2},
      {"CR LF line ends", head + "дом|2\r\n(антоним)|пустырь\r\n(синоним)|здание|изба\r\n", "дом", {"здание", "изба"}, 1},
      {"a byte order mark", "\xEF\xBB\xBF" + head + "дом|1\n(синоним)|здание\n", "дом", {"здание"}, 1},
      {"a headword met twice, in other letters", head + "Дом|1\n(синоним)|здание\nдом|1\n(синоним)|изба\n", "дом",
       {"здание"}, 1},
      {"ё in a headword", head + "ёлка|1\n(синоним)|ель\n", "елка", {"ель"}, 1},
      {"spaces around a headword, blank lines between", head + "\n  дом \t|1\n(синоним)|здание\n\n \nлес|1\n(синоним)|бор\n",
       "дом", {"здание"}, 2},
      {"similar terms after the synonyms, each once", head + "дом|2\n(сходный термин)|хата|жилище\n(синоним)|здание|хата\n",
       "дом", {"здание", "хата", "жилище"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kx::Thesaurus read = kx::Thesaurus::Parse(c.file);
    ASSERT_TRUE(read.Usable()) << text::Cp1251ToUtf8(read.Problem());
    EXPECT_EQ(read.Headwords(), c.headwords);
    const std::vector<std::string_view> first = read.Alternatives(text::Utf8To1251(c.head));
    // The views stay good when the thesaurus is moved, and asking again gives the same.
    const kx::Thesaurus t = std::move(read);
    std::vector<std::string> kept;
    for (const std::string_view w : first) kept.push_back(text::Cp1251ToUtf8(w));
    EXPECT_EQ(kept, c.offered);
    EXPECT_EQ(Offered(t, c.head), c.offered);
    EXPECT_EQ(t.HeadwordsWithPrefix(text::Utf8To1251(c.head)), std::vector<std::string>{text::Utf8To1251(c.head)});
  }
}

TEST(Thesaurus, LinesAreMeasuredInCharacters) {
  // 16,384 characters is the longest line; in Russian letters that is 32 KB.
  std::string letters;
  for (int k = 0; k < 16384 - 11; ++k) letters += "а";
  const std::string longest = "UTF-8\nдом|2\n(синоним)|здание\n(синоним)|" + letters + "я\n";
  const kx::Thesaurus fits = kx::Thesaurus::Parse(longest);
  EXPECT_TRUE(fits.Usable()) << text::Cp1251ToUtf8(fits.Problem());
  EXPECT_EQ(Offered(fits, "дом"), std::vector<std::string>{"здание"});  // a word of 16,000 letters is none to offer
  const std::string over = longest.substr(0, longest.size() - 1) + "я\n";
  EXPECT_EQ(text::Cp1251ToUtf8(kx::Thesaurus::Parse(over).Problem()),
            "Словарь замен th_ru_RU_v2.dat поврежден (строка 4): слишком длинная строка; замены не предлагаются.");
}

}  // namespace
