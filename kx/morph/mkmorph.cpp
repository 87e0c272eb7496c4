// Compiles hunspell-ru's dictionary for the checker, at build time:
//
//   mkmorph ru_RU.aff ru_RU.dic name_words.txt suppletive.txt out.cpp
//
// The dictionary (ru_RU.dic, ru_RU.aff: Copyright (c) 1997-2008 Alexander I.
// Lebedev, BSD-style licence, see kx/data/README.md) is turned into the table
// described in kx/src/morphology_data.h and written as a C++ source holding
// it. The result is a modified version of the dictionary: its words and
// suffix rules in Windows-1251, lower case, ё read as е, homonymous entries
// merged, with our own lists of names and suppletive lemmas added.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "morphology_data.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "mkmorph: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// UTF-8 Russian text to the checker's letters. `capital` tells whether the
// first letter was a capital. Anything but Russian letters, ASCII letters
// and the hyphen fails: the tables must hold only what a word can be.
std::string Fold(const std::string& utf8, bool* capital, const std::string& where) {
  std::string out;
  if (capital) *capital = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned cp = c;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else if (c < 0x80) {
      ++i;
    } else {
      Fail("unexpected character in " + where);
    }
    bool upper = false;
    unsigned char b;
    if (cp >= 0x410 && cp <= 0x42F) { upper = true; b = static_cast<unsigned char>(0xE0 + (cp - 0x410)); }
    else if (cp >= 0x430 && cp <= 0x44F) b = static_cast<unsigned char>(0xE0 + (cp - 0x430));
    else if (cp == 0x401) { upper = true; b = 0xE5; }
    else if (cp == 0x451) b = 0xE5;
    else if (cp >= 'A' && cp <= 'Z') { upper = true; b = static_cast<unsigned char>(cp + 0x20); }
    else if ((cp >= 'a' && cp <= 'z') || cp == '-' || cp == '.' || cp == '[' || cp == ']' || cp == '^') b = static_cast<unsigned char>(cp);
    else Fail("unexpected character in " + where);
    if (out.empty() && capital) *capital = upper;
    out.push_back(static_cast<char>(b));
  }
  return out;
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

struct Rule {
  char flag;
  std::string strip, add, condition;
  bool operator<(const Rule& o) const {
    return std::tie(add, strip, flag, condition) < std::tie(o.add, o.strip, o.flag, o.condition);
  }
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: mkmorph ru_RU.aff ru_RU.dic name_words.txt suppletive.txt out.cpp");

  std::set<Rule> rules;
  for (const std::string& line : Lines(argv[1])) {
    const std::vector<std::string> f = Words(line);
    if (f.size() < 5 || f[0] != "SFX") continue;  // headers, SET, TRY
    if (f[1].size() != 1 || !kx::morph::ClassBit(f[1][0])) Fail("unexpected flag " + f[1]);
    if (f[3].find('/') != std::string::npos) Fail("continuation classes are not supported: " + line);
    Rule r{f[1][0], f[2] == "0" ? "" : Fold(f[2], nullptr, line), f[3] == "0" ? "" : Fold(f[3], nullptr, line),
           f[4] == "." ? "" : Fold(f[4], nullptr, line)};
    if (r.strip.size() > 255 || r.add.size() > 255 || r.condition.size() > 255) Fail("rule too long: " + line);
    rules.insert(r);
  }
  if (rules.empty()) Fail(std::string("no suffix rules in ") + argv[1]);

  std::map<std::string, std::uint32_t> flags;  // folded word -> class bits and entry kinds
  const std::vector<std::string> dic = Lines(argv[2]);
  for (std::size_t i = 1; i < dic.size(); ++i) {
    if (dic[i].empty()) continue;
    const std::size_t slash = dic[i].find('/');
    bool capital = false;
    const std::string word = Fold(dic[i].substr(0, slash), &capital, dic[i]);
    if (word.empty() || word.size() > 255) Fail("bad word: " + dic[i]);
    std::uint32_t bits = capital ? kx::morph::ProperEntry : kx::morph::CommonEntry;
    if (slash != std::string::npos)
      for (char c : dic[i].substr(slash + 1)) bits |= kx::morph::ClassBit(c);
    flags[word] |= bits;
  }
  if (flags.size() < 1000) Fail(std::string("too few words in ") + argv[2]);

  // Names that are also common words: their forms are names' forms too.
  for (const std::string& line : Lines(argv[3])) {
    if (line.empty() || line[0] == '#') continue;
    const std::string word = Fold(line, nullptr, line);
    const auto it = flags.find(word);
    if (it == flags.end()) Fail("name not in the dictionary: " + line);
    it->second |= kx::morph::ProperEntry;
  }

  std::vector<std::string> texts;
  std::map<std::string, std::uint32_t> index;
  for (const auto& [word, bits] : flags) {
    index[word] = static_cast<std::uint32_t>(texts.size());
    texts.push_back(word);
  }

  std::vector<std::pair<std::uint32_t, std::uint32_t>> families;
  for (const std::string& line : Lines(argv[4])) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> words = Words(line);
    std::vector<std::uint32_t> ids;
    for (const std::string& w : words) {
      const auto it = index.find(Fold(w, nullptr, line));
      if (it == index.end()) Fail("suppletive word not in the dictionary: " + w);
      ids.push_back(it->second);
    }
    for (std::size_t k = 0; k < ids.size(); ++k) families.push_back({ids[k], ids[0]});  // the head too
  }
  std::sort(families.begin(), families.end());
  for (std::size_t k = 1; k < families.size(); ++k)
    if (families[k].first == families[k - 1].first) Fail("a word in two suppletive lines: " + texts[families[k].first]);

  std::string records, text;
  for (const std::string& word : texts) {
    if (text.size() >= (1u << 24)) Fail("dictionary text too large");
    PutU32(records, static_cast<std::uint32_t>(text.size()) | (static_cast<std::uint32_t>(word.size()) << 24));
    PutU32(records, flags[word]);
    text += word;
  }
  std::uint32_t slotCount = 1;
  while (slotCount < texts.size() * 3) slotCount <<= 1;  // at most a third full
  if (texts.size() >= kx::morph::IndexMask) Fail("too many words for the table's index");
  std::vector<std::uint32_t> slots(slotCount, 0);
  for (std::uint32_t id = 0; id < texts.size(); ++id) {
    const std::uint32_t hash = kx::morph::Hash(texts[id]);
    std::uint32_t s = hash & (slotCount - 1);
    while (slots[s] != 0) s = (s + 1) & (slotCount - 1);
    slots[s] = kx::morph::Tag(hash) << kx::morph::IndexBits | (id + 1);
  }
  std::string slotBytes;
  for (std::uint32_t s : slots) PutU32(slotBytes, s);
  std::string ruleBytes;
  for (const Rule& r : rules) {
    ruleBytes.push_back(r.flag);
    ruleBytes.push_back(static_cast<char>(r.strip.size()));
    ruleBytes.push_back(static_cast<char>(r.add.size()));
    ruleBytes.push_back(static_cast<char>(r.condition.size()));
    ruleBytes += r.strip + r.add + r.condition;
  }
  std::string familyBytes;
  for (const auto& [member, head] : families) {
    PutU32(familyBytes, member);
    PutU32(familyBytes, head);
  }

  // The stems, as the rules of each lemma's classes strip it.
  std::set<std::string> stems;
  std::vector<std::vector<const Rule*>> byClass(26);
  for (const Rule& r : rules) byClass[r.flag - 'A'].push_back(&r);
  for (const std::string& word : texts)
    for (int c = 0; c < 26; ++c)
      if (flags[word] & (1u << c))
        for (const Rule* r : byClass[c])
          if (word.size() >= r->strip.size() && word.compare(word.size() - r->strip.size(), r->strip.size(), r->strip) == 0)
            stems.insert(word.substr(0, word.size() - r->strip.size()));
  const auto filterBlocks = static_cast<std::uint32_t>(
      (stems.size() * kx::morph::FilterBitsPerStem + kx::morph::FilterBlockBytes * 8 - 1) / (kx::morph::FilterBlockBytes * 8));
  std::string filter(std::size_t{filterBlocks} * kx::morph::FilterBlockBytes, '\0');
  for (const std::string& stem : stems) {
    const std::uint32_t hash = kx::morph::Hash(stem);
    const std::size_t block = kx::morph::StemBlock(hash, filterBlocks) * kx::morph::FilterBlockBytes;
    for (int k = 0; k < 4; ++k) {
      const unsigned bit = kx::morph::StemBit(hash, k);
      filter[block + bit / 8] = static_cast<char>(filter[block + bit / 8] | (1 << (bit % 8)));
    }
  }

  const std::string body = records + slotBytes + text + ruleBytes + familyBytes + filter;
  std::string blob(kx::morph::Magic, sizeof kx::morph::Magic);
  for (std::uint32_t v : {kx::morph::FormatVersion, static_cast<std::uint32_t>(texts.size()), slotCount,
                          static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(rules.size()),
                          static_cast<std::uint32_t>(ruleBytes.size()), static_cast<std::uint32_t>(families.size()),
                          kx::morph::Checksum(body), filterBlocks})
    PutU32(blob, v);
  blob += body;

  std::ofstream out(argv[5], std::ios::binary);
  out << "// Generated by kx/morph/mkmorph.cpp from hunspell-ru (ru_RU.dic, ru_RU.aff,\n"
         "// Copyright (c) 1997-2008 Alexander I. Lebedev; see kx/data/README.md for the\n"
         "// licence). A modified version: recoded, folded and merged. Do not edit.\n"
         "#include <cstddef>\n"
         "namespace kx::data {\n"
         "extern const char MorphologyTable[];\n"
         "extern const std::size_t MorphologyTableSize;\n"
         "const std::size_t MorphologyTableSize = " << blob.size() << ";\n"
         "const char MorphologyTable[] =\n";
  // Octal escapes: at most three digits, so the next byte is never taken in.
  for (std::size_t i = 0; i < blob.size(); i += 96) {
    out << "\"";
    for (std::size_t k = i; k < std::min(blob.size(), i + 96); ++k) {
      const auto c = static_cast<unsigned char>(blob[k]);
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-') out << static_cast<char>(c);
      else { char buf[8]; std::snprintf(buf, sizeof buf, "\\%03o", c); out << buf; }
    }
    out << "\"\n";
  }
  out << ";\n}  // namespace kx::data\n";
  if (!out) Fail(std::string("cannot write ") + argv[5]);
  std::cerr << "mkmorph: " << texts.size() << " lemmas, " << rules.size() << " suffix rules, " << families.size()
            << " suppletive forms, " << stems.size() << " stems, " << blob.size() << " bytes\n";
  return 0;
}
