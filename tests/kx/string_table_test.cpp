// The checker's one hash table: ids in the order of first insertion through
// every growth, keys told apart when their hashes collide, the two key
// policies, values beside the ids, and a table read back from its arrays as
// the build-time frequency table is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1251.h"
#include "decode_words.h"
#include "string_table.h"

using namespace text::literals;

namespace {

// Every key hashes alike, and to the last slot of any table, so that each
// probe runs through all the keys before it and wraps past the end.
struct CollidingKeys {
  static std::uint32_t Hash(std::string_view) { return 0xFFFFFFFFu; }
  static constexpr unsigned char Fold(unsigned char c) { return c; }
};

// Keys that differ in one byte only, in every place the plain hash reads
// apart: the first chunk, a whole second chunk, the tail after it; with a NUL
// and bytes above 0x7F; and keys that are a beginning of another.
const std::vector<std::string> kNearKeys = {
    "", "a", "b", "ab", "ba", "abc",
    std::string("a\0b", 3), std::string("a\0c", 3), std::string("\0", 1),
    "12345678", "12345679", "123456789", "12345678a", "1234567812345678", "1234567812345670",
    "\xE4\xEE\xEC", "\xE4\xEE\xED", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
};

template <class Table>
void ExpectNearKeysApart(Table& table) {
  for (std::size_t i = 0; i < kNearKeys.size(); ++i)
    EXPECT_EQ(table.Intern(kNearKeys[i]), i) << "key #" << i;
  ASSERT_EQ(table.Size(), kNearKeys.size());
  for (std::size_t i = 0; i < kNearKeys.size(); ++i) {
    EXPECT_EQ(table.Find(kNearKeys[i]), i) << "key #" << i;
    EXPECT_EQ(table.Key(static_cast<std::uint32_t>(i)), kNearKeys[i]) << "key #" << i;
    EXPECT_EQ(table.Intern(kNearKeys[i]), i) << "key #" << i << " again";
  }
  EXPECT_EQ(table.Size(), kNearKeys.size());
  for (const char* absent : {"c", "abcd", "aa", "1234567", "123456780", "\xE4\xEE"})
    EXPECT_EQ(table.Find(absent), Table::NotFound) << absent;
}

TEST(StringTable, KeysThatDifferInOneByteAreApart) {
  kx::StringTable<kx::PlainKeys> table;
  ExpectNearKeysApart(table);
}

TEST(StringTable, KeysOfOneHashAreToldApartByTheirBytes) {
  kx::StringTable<CollidingKeys> table;  // grows twice on the way, with every key in one run
  ExpectNearKeysApart(table);
}

// Ids stay the order of first insertion through many doublings from the
// smallest table, keys and values with them.
TEST(StringTable, GrowthKeepsIdsKeysAndValues) {
  kx::StringTable<kx::PlainKeys, std::uint32_t> table;
  const auto key = [](std::uint32_t n) { return std::to_string(n * 7919u).append("w"); };
  constexpr std::uint32_t n = 20000;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t id = table.Intern(key(i));
    ASSERT_EQ(id, i);
    table.ValueOf(id) = i * 3 + 1;
    if (i % 3 == 0) {
      ASSERT_EQ(table.Intern(key(i / 2)), i / 2);  // an old key met again adds nothing
    }
  }
  ASSERT_EQ(table.Size(), n);
  EXPECT_LE(std::size_t{n} * 2, table.Slots().size());  // at most half full
  std::uint32_t wrong = 0;
  for (std::uint32_t i = 0; i < n; ++i)
    wrong += table.Find(key(i)) != i || table.Key(i) != key(i) || table.ValueOf(i) != i * 3 + 1;
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(table.Find(key(n)), table.NotFound);
}

// Folded keys: one key for every case and for ё/е, stored folded; plain keys
// keep them apart.
TEST(StringTable, FoldedKeysAreOneWordInEveryCase) {
  struct Case { const char* spelling; std::uint32_t plain, folded; };
  const Case cases[] = {
      {"дом"_1251, 0, 0}, {"Дом"_1251, 1, 0}, {"ДОМ"_1251, 2, 0},
      {"ёж"_1251, 3, 1},  {"ЕЖ"_1251, 4, 1},  {"Ёж"_1251, 5, 1},
      {"дым"_1251, 6, 2}, {"Dom", 7, 3}, {"dom", 8, 3},
  };
  kx::StringTable<kx::PlainKeys> plain;
  kx::StringTable<kx::FoldedKeys> folded;
  for (const Case& c : cases) {
    EXPECT_EQ(plain.Intern(c.spelling), c.plain) << text::Cp1251ToUtf8(c.spelling);
    EXPECT_EQ(folded.Intern(c.spelling), c.folded) << text::Cp1251ToUtf8(c.spelling);
  }
  EXPECT_EQ(folded.Size(), 4u);
  EXPECT_EQ(folded.Key(0), "дом"_1251);
  EXPECT_EQ(folded.Key(1), "еж"_1251);
  EXPECT_EQ(folded.Key(3), "dom");
  EXPECT_EQ(folded.Find("ДЫМ"_1251), 2u);
  EXPECT_EQ(plain.Find("ДЫМ"_1251), plain.NotFound);
}

// The repair hashes a word's beginning once and goes on from there: that
// hash finds the word as the whole one does.
TEST(StringTable, AHashContinuedFromABeginningFindsTheWord) {
  kx::StringTable<kx::FoldedKeys> table;
  const std::string word = "Переписывала"_1251;
  table.Intern("переписывала"_1251);
  for (std::size_t cut = 0; cut <= word.size(); ++cut) {
    const std::uint32_t hash = kx::FoldedHash(std::string_view(word).substr(cut), kx::FoldedHash(word.substr(0, cut)));
    EXPECT_EQ(table.Find(word, hash), 0u) << "cut at " << cut;
  }
}

// A table copied out as arrays, as mkforms writes the frequency list, and
// read back through a view, finds what the table found.
TEST(StringTable, AViewOverCopiedArraysFindsWhatTheTableFinds) {
  kx::StringTable<kx::FoldedKeys> table;
  const std::vector<std::string> words = {"один"_1251, "Два"_1251, "ТРИ"_1251, "четыре"_1251, "пять"_1251};
  for (const std::string& w : words) table.Intern(w);
  const std::string keys = table.Arena();
  const std::vector<std::uint32_t> begins = table.Begins();
  const std::vector<kx::StringSlot> slots = table.Slots();
  table = kx::StringTable<kx::FoldedKeys>();  // nothing left of the original
  const kx::StringTableView<kx::FoldedKeys> view(keys.data(), begins.data(), slots.data(), slots.size());
  for (std::uint32_t i = 0; i < words.size(); ++i) EXPECT_EQ(view.Find(words[i]), i);
  EXPECT_EQ(view.Find("ДВА"_1251), 1u);
  EXPECT_EQ(view.Key(1), "два"_1251);
  EXPECT_EQ(view.Find("шесть"_1251), view.NotFound);
  EXPECT_EQ(view.Find(""), view.NotFound);
}

// The repair's counts: only named words are counted, in any case, and a word
// named twice is one word.
TEST(WantedCounts, CountsOnlyTheNamedWords) {
  kx::WantedCounts counts;
  counts.Want("внем"_1251);
  counts.Want("ВНЕМ"_1251);
  counts.Want("лес"_1251);
  const std::string seen[] = {"внем"_1251, "Внем"_1251, "в"_1251, "нем"_1251, "лесу"_1251, "ле"_1251, "внем"_1251};
  for (const std::string& w : seen) counts.Saw(w, kx::FoldedHash(w));
  EXPECT_EQ(counts.Count("внем"_1251), 3u);
  EXPECT_EQ(counts.Count("лес"_1251), 0u);
  EXPECT_EQ(counts.Count("нем"_1251), 0u);
  EXPECT_EQ(counts.Count("лесу"_1251), 0u);
}

}  // namespace

// A part of a text counted on its own thread begins where no word and no
// one-letter word with the next one stand across.
TEST(WantedCounts, PartsBeginBetweenWords) {
  struct Case {
    const char* text;
    std::size_t at, bound;
  };
  for (const Case& c : {Case{"abc, def", 1, 3}, Case{"abc, def", 3, 3}, Case{"abc, def", 4, 8},
                        Case{"ab-cd.ef", 2, 5}, Case{"x y z", 0, 5}, Case{"ab\r\ncd", 1, 2}, Case{"", 0, 0}})
    EXPECT_EQ(kx::PartBoundFrom(c.text, c.at), c.bound) << c.text << " from " << c.at;
}
