#include "DosWin.h"

#include <gtest/gtest.h>

#include "Charts.h"

using korvax::DosToWin;
using korvax::WinToDos;

namespace {

// The characters that change their byte: the Russian alphabet with Ё and ё,
// the middle dot and the numero sign.
bool Converted(char32_t c) {
  return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё' || c == U'·' || c == U'№';
}

// What one byte of `from` should become in `to`, by the charts alone.
unsigned char Expected(unsigned char b, const std::u32string& from, const std::u32string& to) {
  if (b < 0x80) return b;
  char32_t c = from[b - 0x80];
  if (!Converted(c)) return b;
  std::size_t at = to.find(c);
  EXPECT_NE(at, std::u32string::npos) << "U+" << std::hex << static_cast<unsigned>(c);
  return static_cast<unsigned char>(0x80 + at);
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(DosWin, ChartsHoldEachCharacterOnce) {
  for (const std::u32string& chart : {Cp866UpperHalf(), Cp1251UpperHalf()}) {
    ASSERT_EQ(chart.size(), 128u);
    for (std::size_t i = 0; i < chart.size(); ++i)
      EXPECT_EQ(chart.find(chart[i]), i) << "duplicate at 0x" << std::hex << 0x80 + i;
  }
}

// Every byte in both directions: the 68 pairs go to their partners, ASCII and
// the bytes outside the table come out as they went in.
TEST(DosWin, EveryByteAgreesWithThePublishedCodePages) {
  const std::u32string dos = Cp866UpperHalf(), win = Cp1251UpperHalf();
  int changedWin = 0, changedDos = 0;
  for (int b = 0; b < 256; ++b) {
    unsigned char toDos = Expected(b, win, dos), toWin = Expected(b, dos, win);
    EXPECT_EQ(WinToDos(Byte(b)), Byte(toDos)) << "1251 byte 0x" << std::hex << b;
    EXPECT_EQ(DosToWin(Byte(b)), Byte(toWin)) << "866 byte 0x" << std::hex << b;
    changedWin += toDos != b;
    changedDos += toWin != b;
  }
  EXPECT_EQ(changedWin, 68);
  EXPECT_EQ(changedDos, 68);
}

struct StringCase {
  const char* name;
  std::string win;     // 1251
  std::string dos;     // CP866
  bool roundTrips;     // DosToWin(WinToDos(win)) == win
};

TEST(DosWin, Strings) {
  using namespace std::string_literals;
  const StringCase cases[] = {
      {"empty", "", "", true},
      {"phrase with line breaks", Win1251(u8"Ёжик, №5 · ёлка\r\nok\t!"),
       Dos866(u8"Ёжик, №5 · ёлка\r\nok\t!"), true},
      {"embedded NUL", Win1251(u8"я") + "\0"s + Win1251(u8"Я"), Dos866(u8"я") + "\0"s + Dos866(u8"Я"), true},
      // Outside the table the byte stays and reads as the other page's character.
      {"guillemets and dash", Win1251(u8"«—»"), "\xAB\x97\xBB", false},
      {"ellipsis becomes Е", Win1251(u8"…"), Dos866(u8"Е"), false},
      {"no-break space becomes а", Win1251(u8"\u00A0"), Dos866(u8"а"), false},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = c.win;
    std::string dos = WinToDos(c.win);
    EXPECT_EQ(dos, c.dos);
    EXPECT_EQ(c.win, before);
    EXPECT_EQ(DosToWin(dos) == c.win, c.roundTrips);
  }
}

TEST(DosWin, OutsideTheTableCp866ShowsAsWhat1251HasThere) {
  const struct {
    std::u8string dos, win;
  } cases[] = {{u8"°", u8"ш"}, {u8"\u00A0", u8"я"}, {u8"─", u8"Д"}, {u8"Є", u8"т"}};
  for (const auto& c : cases) EXPECT_EQ(DosToWin(Dos866(c.dos)), Win1251(c.win));
}

}  // namespace
