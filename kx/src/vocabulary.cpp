#include "vocabulary.h"

#include <algorithm>

#include "form_table.h"
#include "parallel.h"
#include "string_table.h"
#include "stemmer.h"
#include "Cp1251.h"
#include "Letters.h"
#include "word_lists.h"

namespace kx {

using namespace text::literals;

namespace {

// Stems to dense ids; they come folded already.
using Interner = StringTable<PlainKeys>;

// A particle glued on with a hyphen («видел-с», «кто-то», «скажи-ка») does
// not change the word: this is the part before it.
std::string_view WithoutParticle(std::string_view word) {
  static const std::string Particles[] = {"то"_1251, "либо"_1251, "нибудь"_1251, "таки"_1251, "ка"_1251, "с"_1251, "де"_1251};
  const std::size_t hyphen = word.rfind('-');
  if (hyphen != std::string_view::npos && hyphen > 0)
    for (const std::string& particle : Particles)
      if (word.substr(hyphen + 1) == particle) return word.substr(0, hyphen);
  return word;
}

// «ха-ха-ха», «так-так», «хе-хе»: one part said over and over.
bool Reduplicated(std::string_view word) {
  const std::size_t hyphen = word.find('-');
  if (hyphen == std::string_view::npos || hyphen == 0) return false;
  const std::string_view part = word.substr(0, hyphen + 1);
  std::size_t at = hyphen + 1;
  while (word.compare(at, part.size(), part) == 0) at += part.size();
  return word.substr(at) == part.substr(0, hyphen);
}

// A form with a hyphen is a function word when its base is one («кто-то»,
// «такие-то») or when it repeats one part («ха-ха-ха»).
bool HyphenatedFunctionWord(std::string_view word) {
  if (word.find('-') == std::string_view::npos) return false;
  const std::string_view base = WithoutParticle(word);
  return Reduplicated(word) || (base.size() < word.size() && IsFunctionWord(base));
}

std::size_t StemLength(const Form& f) {
  const std::string_view word = WithoutParticle(f.text);
  if (!f.cyrillic) return word.size();
  const std::size_t stem = RussianStemLength(reinterpret_cast<const unsigned char*>(word.data()), word.size());
  return std::min(stem, word.size());
}

// An adjective's lemma with a participle's suffix: делающий, сделавший,
// выбранный, забытый, любимый.
bool ParticipleLemma(std::string_view lemma) {
  static const std::string Suffixes[] = {"щий"_1251, "вший"_1251, "ший"_1251, "нный"_1251, "тый"_1251, "мый"_1251};
  for (const std::string& s : Suffixes)
    if (lemma.size() > s.size() + 2 && lemma.compare(lemma.size() - s.size(), s.size(), s) == 0) return true;
  return false;
}

// The form's lemmas into `lemmas`, their families into the form.
void AddLemmas(std::vector<Lemma>& lemmas, Form& f, const Morphology& morphology) {
  f.lemmaBegin = static_cast<std::uint32_t>(lemmas.size());
  if (!f.cyrillic) return;
  Lemma found[Morphology::MaxLemmas];
  const std::size_t n = morphology.Analyse(WithoutParticle(f.text), found);
  f.lemmaCount = static_cast<std::uint8_t>(n);
  bool proper = false;
  for (std::size_t k = 0; k < n; ++k) {
    lemmas.push_back(found[k]);
    proper = proper || found[k].proper;
    const bool listed = found[k].family != found[k].id;
    f.suppletive = f.suppletive || listed;
    // A bare entry may be a form of a lemma the dictionary does not name
    // («сожму»): such a form is matched by its stem, as an unknown one.
    if (found[k].bare) continue;
    f.verb = f.verb || found[k].partOfSpeech == PartOfSpeech::Verb;
    f.participle = f.participle || (found[k].partOfSpeech == PartOfSpeech::Adjective &&
                                    ParticipleLemma(morphology.LemmaText(found[k].id)));
    const auto end = f.families.begin() + f.familyCount;
    if (f.familyCount < Form::MaxFamilies && std::find(f.families.begin(), end, found[k].family) == end)
      f.families[f.familyCount++] = found[k].family;
  }
  f.commonWord = n > 0 && !proper;
}

// A run of the text's words read on its own: its forms in the order they
// first appear in it, each word's id among them (into the vocabulary's
// tokenForm, in the run's place), each form's count and whether its first
// word is Cyrillic.
struct WordsPart {
  FormTable forms{512};
  std::vector<std::uint32_t> counts;
  std::vector<bool> cyrillic;
};

void ReadWords(std::string_view text, const Word* begin, const Word* end, std::uint32_t* ids, WordsPart& part) {
  // Each word is folded as it comes ("Дом", "дом" and "ДОМ" are one form)
  // and looked up once; its count goes into a dense array, not into a
  // form's record, which the loop would otherwise fetch for every word.
  FormTable::Key key;
  for (const Word* w = begin; w != end; ++w) {
    key.Fold(text.substr(w->begin, w->length));
    const std::uint32_t id = part.forms.Intern(key);
    if (id == part.counts.size()) {
      part.counts.push_back(0);
      part.cyrillic.push_back(w->cyrillic);
    }
    ++part.counts[id];
    *ids++ = id;
  }
}

// Stem length, function word, lemmas (into `lemmas`, the form's lemmaBegin
// an index there) and head of the forms [begin, end).
void DescribeForms(Form* begin, Form* end, std::vector<Lemma>& lemmas, const Morphology& morphology) {
  for (Form* f = begin; f != end; ++f) {
    f->stemLength = static_cast<std::uint32_t>(StemLength(*f));
    f->functionWord = HyphenatedFunctionWord(f->text);
    AddLemmas(lemmas, *f, morphology);
    for (std::size_t k = 0; k < 3 && k < f->text.size(); ++k)
      f->head |= static_cast<std::uint32_t>(static_cast<unsigned char>(f->text[k])) << (8 * k);
  }
}

// Parts of a large text go to threads of their own: runs of its words, then
// ranges of its forms. The parts are merged in their order, so that ids and
// lemmas are the same whatever the number of parts.
constexpr std::size_t MinWordsPerPart = 40000;
constexpr std::size_t MinFormsPerPart = 4000;
constexpr std::size_t MinFormsPerChunk = 512;
constexpr std::size_t MaxWordsInRuns = 1000000;

}  // namespace

Vocabulary BuildVocabulary(std::string_view text, const std::vector<Word>& words, int frequent,
                           const Morphology& morphology) {
  Vocabulary v;
  v.morphology = &morphology;
  v.tokenForm.resize(words.size());
  // Each run's table lives until the merge, and its memory is kept by its
  // thread's heap after: a text much larger than a novel, for which memory
  // counts more than time, is read in one run.
  const std::size_t wordParts = words.size() > MaxWordsInRuns ? 1 : PartsFor(words.size(), MinWordsPerPart);
  // What the threads fill is made here, big enough for what they will
  // likely put in it: memory a thread takes stays in its own heap after.
  std::vector<WordsPart> read(wordParts);
  if (wordParts > 1)
    for (WordsPart& part : read) {
      const std::size_t forms = words.size() / wordParts / 3;  // a run of a novel: a form in four words
      part.forms.Reserve(forms, forms * 2);
      part.counts.reserve(forms);
      part.cyrillic.reserve(forms);
    }
  RunParts(wordParts, [&](std::size_t k) {
    const std::size_t begin = PartBegin(words.size(), wordParts, k), end = PartBegin(words.size(), wordParts, k + 1);
    ReadWords(text, words.data() + begin, words.data() + end, v.tokenForm.data() + begin, read[k]);
  });
  // The first run's ids stand; a later run's forms met before take their
  // earlier ids, and its new ones the next, in the order it met them: the
  // order of first appearance in the whole text. Only the ids are found
  // here, one thread; the forms' records are made by the parts after.
  struct Source { std::uint32_t part, local; };
  std::vector<Source> sources;
  FormTable forms = std::move(read[0].forms);
  std::vector<std::uint32_t> counts = std::move(read[0].counts);
  std::size_t most = forms.Size();
  for (const WordsPart& part : read) most += part.counts.size();
  sources.reserve(most);
  counts.reserve(most);
  for (std::uint32_t id = 0; id < forms.Size(); ++id) sources.push_back({0, id});
  // Most of a later run's forms are the first run's: those are found by the
  // parts at once, and only the rest in turn.
  std::vector<std::vector<std::uint32_t>> ids(wordParts);
  RunParts(wordParts, [&](std::size_t k) {
    if (k == 0) return;
    const WordsPart& part = read[k];
    ids[k].resize(part.forms.Size());
    FormTable::Key key;
    for (std::uint32_t local = 0; local < part.forms.Size(); ++local) {
      key.Assign(part.forms, local);
      ids[k][local] = forms.Find(key);
    }
  });
  forms.Reserve(forms.Size() + (most - forms.Size()) / 2);  // a guess: half the later runs' forms are new
  FormTable::Key key;
  for (std::size_t k = 1; k < wordParts; ++k) {
    const WordsPart& part = read[k];
    for (std::uint32_t local = 0; local < part.forms.Size(); ++local) {
      std::uint32_t& id = ids[k][local];
      if (id == FormTable::NotFound) {
        key.Assign(part.forms, local);
        id = forms.Intern(key);
        if (id == counts.size()) {
          sources.push_back({static_cast<std::uint32_t>(k), local});
          counts.push_back(0);
        }
      }
      counts[id] += part.counts[local];
    }
  }
  v.forms.resize(counts.size());
  RunParts(wordParts, [&](std::size_t k) {
    for (std::size_t id = PartBegin(counts.size(), wordParts, k), end = PartBegin(counts.size(), wordParts, k + 1); id < end; ++id) {
      const Source s = sources[id];
      Form& f = v.forms[id];
      f.text = (s.part == 0 ? forms : read[s.part].forms).Spelling(s.local);
      f.cyrillic = read[s.part].cyrillic[s.local];
      f.count = counts[id];
    }
    if (k == 0) return;
    for (std::size_t i = PartBegin(words.size(), wordParts, k), end = PartBegin(words.size(), wordParts, k + 1); i < end; ++i)
      v.tokenForm[i] = ids[k][v.tokenForm[i]];
  });
  read.clear();

  // Each chunk of the forms has its own lemmas and stems, the stems' ids its
  // own too; merged in the chunks' order, as the forms were. Chunks rather
  // than one range a thread, as the rarer forms, most of them late in the
  // text, take longer to analyse.
  const std::size_t formParts = PartsFor(v.forms.size(), MinFormsPerPart);
  const std::size_t perChunk =
      formParts == 1 ? std::max<std::size_t>(1, v.forms.size()) : std::max(MinFormsPerChunk, v.forms.size() / (formParts * 8));
  const std::size_t chunks = (v.forms.size() + perChunk - 1) / perChunk;
  const auto formsOf = [&](std::size_t c) {
    return std::pair(v.forms.data() + c * perChunk, v.forms.data() + std::min(v.forms.size(), (c + 1) * perChunk));
  };
  std::vector<std::vector<Lemma>> lemmas(chunks);
  if (chunks > 1)
    for (std::vector<Lemma>& l : lemmas) l.reserve(perChunk + perChunk / 2);
  std::vector<Interner> chunkStems(chunks, Interner(std::min<std::size_t>(perChunk, 4096)));
  RunChunks(chunks, formParts, [&](std::size_t c) {
    const auto [begin, end] = formsOf(c);
    DescribeForms(begin, end, lemmas[c], morphology);
    for (Form* f = begin; f != end; ++f) f->stem = chunkStems[c].Intern(std::string_view(f->text).substr(0, f->stemLength));
  });
  if (chunks == 1) {
    v.lemmas = std::move(lemmas[0]);
    v.stemCount = chunkStems[0].Size();
  } else {
    Interner stems(v.forms.size());
    std::vector<std::vector<std::uint32_t>> stemIds(chunks);
    std::vector<std::uint32_t> lemmaOffsets(chunks);
    std::size_t allLemmas = 0;
    for (const std::vector<Lemma>& l : lemmas) allLemmas += l.size();
    v.lemmas.reserve(allLemmas);
    for (std::size_t c = 0; c < chunks; ++c) {
      lemmaOffsets[c] = static_cast<std::uint32_t>(v.lemmas.size());
      v.lemmas.insert(v.lemmas.end(), lemmas[c].begin(), lemmas[c].end());
      for (std::uint32_t local = 0; local < chunkStems[c].Size(); ++local)
        stemIds[c].push_back(stems.Intern(chunkStems[c].Key(local)));
    }
    RunChunks(chunks, formParts, [&](std::size_t c) {
      const auto [begin, end] = formsOf(c);
      for (Form* f = begin; f != end; ++f) {
        f->lemmaBegin += lemmaOffsets[c];
        f->stem = stemIds[c][f->stem];
      }
    });
    v.stemCount = stems.Size();
  }
  // A few hundred lookups in the text's forms rather than one search of the
  // lists for each of its tens of thousands of forms.
  for (const std::string& form : FunctionWords()) {
    key.Assign(form);
    if (const std::uint32_t id = forms.Find(key); id != FormTable::NotFound) v.forms[id].functionWord = true;
  }
  for (const std::string& form : MostFrequentForms(frequent)) {
    key.Assign(form);
    if (const std::uint32_t id = forms.Find(key); id != FormTable::NotFound) v.forms[id].frequent = true;
  }
  return v;
}

}  // namespace kx
