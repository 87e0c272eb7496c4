// How fast the checker's Russian stemmer is next to the Snowball C library:
// the same words, stemmed by both in one run, best of several repetitions.
// The word lists are the algorithm's reference vocabulary and every Russian
// word of the novel, each prepared for each stemmer before timing starts.
//
//   stemmer_bench [repetitions]
#include <libstemmer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checker_letters.h"
#include "stemmer.h"

namespace {

// Words laid end to end in one buffer, as a stemmer sees them.
struct WordList {
  std::string bytes;
  std::vector<std::uint32_t> begins;  // begins.back() is bytes.size()

  std::size_t size() const { return begins.size() - 1; }
  const unsigned char* word(std::size_t i) const {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + begins[i];
  }
  std::size_t length(std::size_t i) const { return begins[i + 1] - begins[i]; }
};

template <class Convert>
WordList MakeWordList(const std::vector<std::string>& utf8Words, Convert convert) {
  WordList list;
  list.begins.push_back(0);
  for (const std::string& word : utf8Words) {
    list.bytes += convert(word);
    list.begins.push_back(static_cast<std::uint32_t>(list.bytes.size()));
  }
  return list;
}

// The checker's letters (1251 small letters) in KOI8-R, which orders them differently.
std::string Koi8r(std::string_view letters) {
  static const char kKoi8rSmall[] = "юабцдефгхийклмнопярстужвьызшэщчъ";
  static const std::string inKoi8rOrder = kx_test::CheckerLetters(kKoi8rSmall);
  std::string out(letters);
  for (char& ch : out) {
    const std::size_t at = inKoi8rOrder.find(ch);
    if (at != std::string::npos) ch = static_cast<char>(0xC0 + at);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

bool IsRussianLetter(unsigned cp) { return (cp >= 0x410 && cp <= 0x44F) || cp == 0x401 || cp == 0x451; }

// Runs of Russian letters in a UTF-8 text, in UTF-8.
std::vector<std::string> RussianWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
      const unsigned cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      if (IsRussianLetter(cp)) {
        word.append(text, i++, 2);
        continue;
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Best wall time of `repetitions` runs of `stemAll`, which returns a checksum
// of the stem lengths so that the work cannot be optimised away.
template <class StemAll>
double BestSeconds(int repetitions, StemAll stemAll, std::uint64_t& checksum) {
  double best = 1e30;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    checksum = stemAll();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

std::uint64_t StemAllOurs(const WordList& list) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < list.size(); ++i) total += kx::RussianStemLength(list.word(i), list.length(i));
  return total;
}

std::uint64_t StemAllLibrary(sb_stemmer* stemmer, const WordList& list) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    sb_stemmer_stem(stemmer, list.word(i), static_cast<int>(list.length(i)));
    total += static_cast<std::uint64_t>(sb_stemmer_length(stemmer));
  }
  return total;
}

// Words on which our stem and the library's (UTF-8) differ; not timed.
std::size_t Disagreements(sb_stemmer* utf8Stemmer, const WordList& ours, const WordList& utf8) {
  std::size_t differ = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const std::string_view word(reinterpret_cast<const char*>(ours.word(i)), ours.length(i));
    const std::string stem = kx_test::Utf8Letters(word.substr(0, kx::RussianStemLength(ours.word(i), ours.length(i))));
    const sb_symbol* theirs = sb_stemmer_stem(utf8Stemmer, utf8.word(i), static_cast<int>(utf8.length(i)));
    if (stem != std::string_view(reinterpret_cast<const char*>(theirs), sb_stemmer_length(utf8Stemmer))) {
      if (++differ <= 5) std::printf("  differs: %s -> %s vs %s\n", kx_test::Utf8Letters(word).c_str(), stem.c_str(), theirs);
    }
  }
  return differ;
}

void Bench(const char* title, const std::vector<std::string>& utf8Words, int repetitions) {
  const WordList ours = MakeWordList(utf8Words, [](const std::string& w) { return kx_test::CheckerLetters(w); });
  const WordList utf8 = MakeWordList(utf8Words, [](const std::string& w) {
    return kx_test::Utf8Letters(kx_test::CheckerLetters(w));  // the same lower-case words, ё as е
  });
  const WordList koi8r = MakeWordList(utf8Words, [](const std::string& w) { return Koi8r(kx_test::CheckerLetters(w)); });

  sb_stemmer* libraryUtf8 = sb_stemmer_new("russian", "UTF_8");
  sb_stemmer* libraryKoi8r = sb_stemmer_new("russian", "KOI8_R");
  if (!libraryUtf8) {
    std::fprintf(stderr, "the C library has no Russian stemmer\n");
    std::exit(1);
  }

  std::printf("%s: %zu words\n", title, ours.size());
  std::uint64_t sumOurs = 0, sumUtf8 = 0, sumKoi8r = 0;
  const double tOurs = BestSeconds(repetitions, [&] { return StemAllOurs(ours); }, sumOurs);
  const double tUtf8 = BestSeconds(repetitions, [&] { return StemAllLibrary(libraryUtf8, utf8); }, sumUtf8);
  if (sumUtf8 != 2 * sumOurs) std::printf("  the UTF_8 stems differ in total length\n");
  const double perWord = 1.0 / static_cast<double>(ours.size());
  std::printf("  ours (1251)        %7.1f M words/s  %6.1f ns/word\n", ours.size() / tOurs / 1e6, tOurs * perWord * 1e9);
  std::printf("  C library UTF_8    %7.1f M words/s  %6.1f ns/word  ours is %.2fx as fast\n",
              ours.size() / tUtf8 / 1e6, tUtf8 * perWord * 1e9, tUtf8 / tOurs);
  if (libraryKoi8r) {
    const double tKoi8r = BestSeconds(repetitions, [&] { return StemAllLibrary(libraryKoi8r, koi8r); }, sumKoi8r);
    std::printf("  C library KOI8_R   %7.1f M words/s  %6.1f ns/word  ours is %.2fx as fast\n",
                ours.size() / tKoi8r / 1e6, tKoi8r * perWord * 1e9, tKoi8r / tOurs);
    if (sumKoi8r != sumOurs) std::printf("  the KOI8_R stems differ in total length\n");
  } else {
    std::printf("  C library KOI8_R   not offered\n");
  }
  std::printf("  stems that differ from the C library's: %zu\n", Disagreements(libraryUtf8, ours, utf8));
  sb_stemmer_delete(libraryUtf8);
  sb_stemmer_delete(libraryKoi8r);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string data = KORVAX_SHARED_DATA;
  Bench("reference vocabulary", Lines(ReadFile(data + "/stemmer-oracle/snowball_russian_voc.txt")), repetitions);
  Bench("Brothers Karamazov", RussianWords(ReadFile(data + "/texts/dostoevsky_bratya_karamazovy.txt")), repetitions);
  return 0;
}
