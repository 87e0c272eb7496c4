// The table of a text's forms: a word folded as FoldWord folds it, in every
// length around the 8-byte units the table keeps, found again whether it
// comes from the text or from a list already folded, and ids in the order of
// first appearance through growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "form_table.h"
#include "tokenizer.h"

using namespace text::literals;

namespace {

std::string Folded(std::string_view word) {
  std::string out;
  kx::FoldWord(word, out);
  return out;
}

// Spellings across the unit edges (7, 8, 9, 16 bytes folded), with a soft
// hyphen inside and at an edge, and longer than the key's own room (64
// bytes), each with its folded form.
const std::string kSoft = "\xAD";
const std::vector<std::string> kSpellings = {
    "", "Я"_1251, "дом"_1251, "ДОМ"_1251, "Ёжик"_1251,
    "абвгдеж"_1251, "АБВГДЕЖЗ"_1251, "абвгдежзи"_1251, "абвгдеж"_1251 + kSoft + "з"_1251,
    "абвгдежз"_1251 + kSoft + "и"_1251, kSoft + "абвгдежзийклмноп"_1251 + kSoft,
    "переписывавшаяся-таки"_1251, "Кто-нибудь"_1251, "д'Артаньян"_1251,
    std::string(70, 'Z') + "ё"_1251, std::string(200, '\xE0') + kSoft,
};

TEST(FormTable, WordsFoldAsFoldWordFoldsThem) {
  kx::FormTable::Key key;
  for (const std::string& s : kSpellings) {
    key.Fold(s);
    EXPECT_EQ(key.Text(), Folded(s)) << text::Cp1251ToUtf8(s);
  }
}

// One id per folded spelling, whether the word comes as the text spells it
// or already folded; and keys that differ only in their length (a NUL
// beyond the end reads as the padding), in their last byte or their second
// unit, apart.
TEST(FormTable, OneIdPerFoldedSpellingFromTheTextOrAList) {
  kx::FormTable table;
  kx::FormTable::Key key;
  std::vector<std::string> distinct;
  for (const std::string& s : kSpellings) {
    const std::string f = Folded(s);
    key.Fold(s);
    const std::uint32_t id = table.Intern(key);
    const auto at = std::find(distinct.begin(), distinct.end(), f);
    EXPECT_EQ(id, static_cast<std::uint32_t>(at - distinct.begin())) << text::Cp1251ToUtf8(s);
    if (at == distinct.end()) distinct.push_back(f);
    key.Assign(f);
    EXPECT_EQ(table.Find(key), id) << text::Cp1251ToUtf8(s);
    EXPECT_EQ(table.Spelling(id), f);
  }
  // Keys taken from another table, as the parts of a text are merged, into
  // one made ready for them all.
  kx::FormTable other;
  other.Reserve(100);
  for (std::uint32_t id = table.Size(); id-- > 0;) {
    key.Assign(table, id);
    EXPECT_EQ(key.Text(), table.Spelling(id));
    EXPECT_EQ(other.Intern(key), table.Size() - 1 - id);
  }
  EXPECT_EQ(table.Size(), distinct.size());
  const std::vector<std::string> absent = {"дом"_1251 + std::string(1, '\0'), std::string("\0", 1), "дон"_1251,
                                           "абвгдежзк"_1251, "абвгдежзийклмнор"_1251, std::string(70, 'z')};
  for (const std::string& a : absent) {
    key.Assign(a);
    EXPECT_EQ(table.Find(key), kx::FormTable::NotFound) << text::Cp1251ToUtf8(a);
  }
  EXPECT_EQ(table.Size(), distinct.size());  // Find adds nothing
}

// Ids stay the order of first appearance through many doublings from the
// smallest table, every key found again afterwards.
TEST(FormTable, GrowthKeepsIdsAndKeys) {
  kx::FormTable table(1);
  kx::FormTable::Key key;
  const auto word = [](std::uint32_t n) { return std::to_string(n * 7919u).append("Ы"_1251); };
  constexpr std::uint32_t n = 20000;
  for (std::uint32_t i = 0; i < n; ++i) {
    key.Fold(word(i));
    ASSERT_EQ(table.Intern(key), i);
    if (i % 3 == 0) {
      key.Fold(word(i / 2));
      ASSERT_EQ(table.Intern(key), i / 2);  // met again: adds nothing
    }
  }
  ASSERT_EQ(table.Size(), n);
  std::uint32_t wrong = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    key.Assign(Folded(word(i)));
    wrong += table.Find(key) != i || table.Spelling(i) != Folded(word(i));
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
