// The vocabulary stage on the largest shared text: every word looked up among
// the text's forms, each form stemmed and analysed against the dictionary;
// then the names. Best of several runs, the dictionary already loaded (its
// load is timed apart, as a short text pays it). A program run by hand, not a
// test; `vocab_bench RUNS FILE THREADS` (RUNS 0: one build, nothing timed, for
// a profiler; THREADS 0 or none: the default).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Cp1251.h"
#include "best_time.h"
#include "morphology.h"
#include "names.h"
#include "parallel.h"
#include "tokenizer.h"
#include "vocabulary.h"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  const std::string path = argc > 2 ? argv[2] : KORVAX_SHARED_DATA "/texts/dostoevsky_bratya_karamazovy.txt";
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 0;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (s.str().empty()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const auto loadStart = std::chrono::steady_clock::now();
  const kx::Morphology& morphology = kx::ShippedMorphology();
  const double load = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
  const std::string text = text::Utf8To1251(s.str());
  const kx::TokenizedText tokens = kx::Tokenize(text);
  kx::SetThreadLimit(threads);
  if (runs <= 0) {
    const kx::Vocabulary v = kx::BuildVocabulary(text, tokens.words, 50, morphology);
    std::printf("%zu forms\n", v.forms.size());
    return 0;
  }
  std::size_t forms = 0, lemmas = 0;
  const double vocabulary = BestMs(runs, [&] {
    const kx::Vocabulary v = kx::BuildVocabulary(text, tokens.words, 50, morphology);
    forms = v.forms.size();
    lemmas = v.lemmas.size();
  });
  kx::SetThreadLimit(1);
  const double oneThread = BestMs(runs, [&] { kx::BuildVocabulary(text, tokens.words, 50, morphology); });
  kx::SetThreadLimit(threads);
  const kx::Vocabulary v = kx::BuildVocabulary(text, tokens.words, 50, morphology);
  std::size_t named = 0;
  const double names = BestMs(runs, [&] {
    const kx::NameStems stems = kx::ClassifyStems(tokens.words, v);
    const std::vector<bool> flags = kx::NameWords(tokens.words, v, stems, std::vector<bool>(stems.mixed.size(), true));
    named = static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
  });
  std::vector<std::string_view> distinct;
  for (const kx::Form& f : v.forms)
    if (f.cyrillic) distinct.push_back(f.text);
  kx::Lemma out[kx::Morphology::MaxLemmas];
  std::size_t found = 0;
  const double analyse = BestMs(runs, [&] {
    found = 0;
    for (std::string_view form : distinct) found += morphology.Analyse(form, out);
  });
  std::printf("%s: %zu words, %zu forms, %zu lemmas of forms, %zu names\n", path.c_str(), tokens.words.size(), forms,
              lemmas, named);
  std::printf("dictionary load (first use): %8.2f ms\n", load);
  std::printf("vocabulary:                  %8.2f ms (%u threads at most)\n", vocabulary, kx::ThreadLimit());
  std::printf("vocabulary on one thread:    %8.2f ms\n", oneThread);
  std::printf("  of it, Analyse of %zu forms: %6.2f ms (%zu lemmas)\n", distinct.size(), analyse, found);
  std::printf("names:                       %8.2f ms\n", names);
  std::printf("vocabulary + names:          %8.2f ms (budget 12)\n", vocabulary + names);
  return 0;
}
