#include "vocabulary.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "form_table.h"
#include "parallel.h"
#include "stemmer.h"
#include "Cp1251.h"
#include "Letters.h"
#include "word_lists.h"

namespace kx {

using namespace text::literals;

namespace {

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

// The keys of tables made apart, one after another, as one table: a key's id
// is its place in the order of first appearance, the tables taken in their
// order and each in its own ids' order, as if their keys had gone into one
// table in turn. The work is split by the keys' hashes: each thread owns the
// keys of one share of the hashes, in a table of its own, and finds which of
// the parts' keys are new; then each part numbers its new keys from where
// the parts before it end.
class MergedTables {
 public:
  struct Source { std::uint32_t part, local; };  // where a key first appears

  // `weights[t][local]`, when given, are summed per key (the words' counts).
  // The caller's own work may go on the same threads (so that none starts
  // twice): `fill(k, parts)`, its part k of `parts`, first, to fill the
  // tables; `sized` once the number of keys is known (on the calling
  // thread); then `then(k)` for part k of Parts() once every id is.
  MergedTables(const std::vector<const FormTable*>& tables, std::size_t threads,
               const std::vector<const std::vector<std::uint32_t>*>& weights = {},
               const std::function<void(std::size_t, std::size_t)>& fill = {},
               const std::function<void(const MergedTables&)>& sized = {},
               const std::function<void(const MergedTables&, std::size_t)>& then = {})
      : shares_(std::clamp<std::size_t>(threads, 1, MaxShares)), tables_(shares_), global_(shares_), ids_(tables.size()) {
    std::vector<std::vector<std::uint32_t>> news(shares_, std::vector<std::uint32_t>(tables.size()));
    std::vector<std::vector<std::uint32_t>> sums(shares_);
    // Each part's keys by share, each share's in the order of their ids; ids_
    // holds their hashes until it holds what the shares found.
    std::vector<std::vector<std::uint32_t>> byShare(tables.size());
    std::vector<std::vector<std::uint32_t>> shareBegin(tables.size(), std::vector<std::uint32_t>(shares_ + 1));
    std::vector<std::uint32_t> first(tables.size() + 1, 0);  // where each part's new keys begin among the ids
    const auto eachTable = [&](std::size_t k, auto&& fn) {
      for (std::size_t t = k; t < tables.size(); t += shares_) fn(t);
    };
    RunPhases(shares_, {
      [&](std::size_t k) {
        if (fill) fill(k, shares_);
      },
      [&](std::size_t k) {
        // What the threads fill is made here, on the calling thread: memory
        // a thread takes stays in its own heap after.
        if (k != 0) return;
        std::size_t all = 0;
        for (const FormTable* t : tables) all += t->Size();
        for (std::size_t t = 0; t < tables.size(); ++t) {
          ids_[t].resize(tables[t]->Size());
          byShare[t].resize(tables[t]->Size());
        }
        for (std::size_t p = 0; p < shares_; ++p) {
          // A guess from a novel's runs: of the parts' keys 55 % are new, a key
          // is 1.3 units on average.
          const std::size_t expected = all / shares_ * 3 / 5;
          tables_[p].Reserve(expected, expected * 3 / 2);
          if (!weights.empty()) sums[p].reserve(expected);
        }
      },
      [&](std::size_t k) {
        eachTable(k, [&](std::size_t t) {
          std::vector<std::uint32_t>& begin = shareBegin[t];
          std::uint32_t* hashes = ids_[t].data();
          for (std::uint32_t local = 0; local < ids_[t].size(); ++local) {
            hashes[local] = tables[t]->Hash(local);
            ++begin[ShareOf(hashes[local]) + 1];
          }
          for (std::size_t p = 0; p < shares_; ++p) begin[p + 1] += begin[p];
          std::vector<std::uint32_t> at(begin.begin(), begin.end() - 1);
          for (std::uint32_t local = 0; local < ids_[t].size(); ++local) byShare[t][at[ShareOf(hashes[local])]++] = local;
        });
      },
      [&](std::size_t p) {
        // Each share's keys, the parts in order: ids_ gets each key's place in
        // the share's table and whether the part met it first. The share's
        // own objects are on its own stack: next to the other shares' in
        // their arrays, each push_back would write a cache line they read.
        FormTable mine = std::move(tables_[p]);
        std::vector<std::uint32_t> sum = std::move(sums[p]);
        for (std::size_t t = 0; t < tables.size(); ++t) {
          std::uint32_t* ids = ids_[t].data();
          const std::uint32_t* w = weights.empty() ? nullptr : weights[t]->data();
          std::uint32_t fresh = 0;
          for (std::uint32_t k = shareBegin[t][p]; k < shareBegin[t][p + 1]; ++k) {
            const std::uint32_t local = byShare[t][k];
            const std::uint32_t before = mine.Size(), id = mine.Intern(*tables[t], local, ids[local]);
            const bool isNew = id == before;
            fresh += isNew;
            ids[local] = id | static_cast<std::uint32_t>(p) << ShareShift | (isNew ? NewBit : 0);
            if (w) {
              if (isNew) sum.push_back(0);
              sum[id] += w[local];
            }
          }
          news[p][t] = fresh;
        }
        tables_[p] = std::move(mine);
        sums[p] = std::move(sum);
      },
      [&](std::size_t k) {
        if (k != 0) return;
        for (std::size_t t = 0; t < tables.size(); ++t) {
          std::uint32_t fresh = 0;
          for (std::size_t p = 0; p < shares_; ++p) fresh += news[p][t];
          first[t + 1] = first[t] + fresh;
        }
        size_ = first.back();
        sources_.resize(size_);
        if (!weights.empty()) sums_.resize(first.back());
        for (std::size_t p = 0; p < shares_; ++p) global_[p].resize(tables_[p].Size());
        if (sized) sized(*this);
      },
      [&](std::size_t k) {
        eachTable(k, [&](std::size_t t) {
          std::uint32_t id = first[t];
          for (std::uint32_t local = 0; local < ids_[t].size(); ++local) {
            const std::uint32_t e = ids_[t][local];
            if (!(e & NewBit)) continue;
            global_[Share(e)][Local(e)] = id;
            sources_[id] = {static_cast<std::uint32_t>(t), local};
            if (!weights.empty()) sums_[id] = sums[Share(e)][Local(e)];
            ++id;
          }
        });
      },
      [&](std::size_t k) {
        eachTable(k, [&](std::size_t t) {
          for (std::uint32_t& e : ids_[t]) e = global_[Share(e)][Local(e)];
        });
      },
      [&](std::size_t k) {
        if (then) then(*this, k);
      },
    });
  }

  // What Find needs, and no more (the parts' ids, the sources, the sums go).
  void KeepOnlyLookup() {
    ids_ = {};
    sources_ = {};
    sums_ = {};
  }

  std::uint32_t Size() const { return size_; }
  std::size_t Parts() const { return shares_; }
  // The id of key `local` of part `t`.
  const std::vector<std::uint32_t>& Ids(std::size_t t) const { return ids_[t]; }
  Source SourceOf(std::uint32_t id) const { return sources_[id]; }
  std::uint32_t Weight(std::uint32_t id) const { return sums_[id]; }
  std::uint32_t Find(const FormTable::Key& key) const {
    const std::size_t p = ShareOf(key.Hash());
    const std::uint32_t local = tables_[p].Find(key);
    return local == FormTable::NotFound ? FormTable::NotFound : global_[p][local];
  }

 private:
  // A key's place in its share's table, below the share and the "new" bit
  // (the parts hold fewer than 2^27 keys: runs are of at most MaxWordsInRuns words).
  static constexpr std::size_t MaxShares = 16;
  static constexpr unsigned ShareShift = 27;
  static constexpr std::uint32_t NewBit = 1u << 31;
  static std::size_t Share(std::uint32_t e) { return (e >> ShareShift) & (MaxShares - 1); }
  static std::uint32_t Local(std::uint32_t e) { return e & ((1u << ShareShift) - 1); }
  // The high bits of the hash: the tables' slots go by its low ones.
  std::size_t ShareOf(std::uint32_t hash) const { return static_cast<std::size_t>((std::uint64_t{hash} * shares_) >> 32); }

  std::size_t shares_;
  std::vector<FormTable> tables_;
  std::vector<std::vector<std::uint32_t>> global_;  // a share's key to its id
  std::vector<std::vector<std::uint32_t>> ids_;
  std::vector<Source> sources_;
  std::vector<std::uint32_t> sums_;
  std::uint32_t size_ = 0;
};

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
  const auto readRun = [&](std::size_t k) {
    const std::size_t begin = PartBegin(words.size(), wordParts, k), end = PartBegin(words.size(), wordParts, k + 1);
    WordsPart part = std::move(read[k]);  // not beside the other parts' while it grows: see MergedTables
    ReadWords(text, words.data() + begin, words.data() + end, v.tokenForm.data() + begin, part);
    read[k] = std::move(part);
  };
  // One run: its ids stand. Several: merged, ids in the order of first
  // appearance in the whole text, as one run would give them.
  std::optional<MergedTables> merged;
  if (wordParts == 1) {
    readRun(0);
    WordsPart& part = read[0];
    v.forms.resize(part.counts.size());
    for (std::uint32_t id = 0; id < v.forms.size(); ++id) {
      Form& f = v.forms[id];
      f.text = part.forms.Spelling(id);
      f.cyrillic = part.cyrillic[id];
      f.count = part.counts[id];
    }
  } else {
    std::vector<const FormTable*> tables;
    std::vector<const std::vector<std::uint32_t>*> counts;
    for (const WordsPart& part : read) {
      tables.push_back(&part.forms);
      counts.push_back(&part.counts);
    }
    const auto fill = [&](std::size_t k, std::size_t parts) {
      for (std::size_t t = k; t < wordParts; t += parts) readRun(t);
    };
    merged.emplace(tables, wordParts, counts, fill, [&](const MergedTables& m) { v.forms.resize(m.Size()); }, [&](const MergedTables& m, std::size_t k) {
      const std::size_t parts = m.Parts();
      for (std::uint32_t id = PartBegin(v.forms.size(), parts, k), end = PartBegin(v.forms.size(), parts, k + 1); id < end; ++id) {
        const MergedTables::Source s = m.SourceOf(id);
        Form& f = v.forms[id];
        f.text = read[s.part].forms.Spelling(s.local);
        f.cyrillic = read[s.part].cyrillic[s.local];
        f.count = m.Weight(id);
      }
      // The words of run t, by the run's ids.
      for (std::size_t t = k; t < wordParts; t += parts) {
        const std::uint32_t* ids = m.Ids(t).data();
        for (std::size_t i = PartBegin(words.size(), wordParts, t), end = PartBegin(words.size(), wordParts, t + 1); i < end; ++i)
          v.tokenForm[i] = ids[v.tokenForm[i]];
      }
    });
    read.clear();  // the merged tables find the forms from here on
    merged->KeepOnlyLookup();
  }
  const auto findForm = [&](const FormTable::Key& key) { return merged ? merged->Find(key) : read[0].forms.Find(key); };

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
  std::vector<FormTable> chunkStems(chunks, FormTable(std::min<std::size_t>(perChunk, 4096)));
  if (chunks > 1)
    for (FormTable& t : chunkStems) t.Reserve(perChunk, perChunk * 2);  // filled by the threads
  const auto describe = [&](std::size_t c) {
    const auto [begin, end] = formsOf(c);
    std::vector<Lemma> found = std::move(lemmas[c]);
    FormTable stems = std::move(chunkStems[c]);
    DescribeForms(begin, end, found, morphology);
    FormTable::Key stem;
    for (Form* f = begin; f != end; ++f) {
      stem.Assign(std::string_view(f->text).substr(0, f->stemLength));
      f->stem = stems.Intern(stem);
    }
    lemmas[c] = std::move(found);
    chunkStems[c] = std::move(stems);
  };
  if (chunks == 1) {
    describe(0);
    v.lemmas = std::move(lemmas[0]);
    v.stemCount = chunkStems[0].Size();
  } else {
    std::vector<const FormTable*> tables;
    for (const FormTable& t : chunkStems) tables.push_back(&t);
    std::vector<std::uint32_t> lemmaOffsets(chunks);
    std::atomic<std::size_t> next{0};
    const auto fill = [&](std::size_t, std::size_t) {
      for (std::size_t c = next++; c < chunks; c = next++) describe(c);
    };
    const auto joinLemmas = [&](const MergedTables&) {
      std::size_t allLemmas = 0;
      for (const std::vector<Lemma>& l : lemmas) allLemmas += l.size();
      v.lemmas.reserve(allLemmas);
      for (std::size_t c = 0; c < chunks; ++c) {
        lemmaOffsets[c] = static_cast<std::uint32_t>(v.lemmas.size());
        v.lemmas.insert(v.lemmas.end(), lemmas[c].begin(), lemmas[c].end());
      }
    };
    const MergedTables stems(tables, formParts, {}, fill, joinLemmas, [&](const MergedTables& m, std::size_t k) {
      for (std::size_t c = k; c < chunks; c += m.Parts()) {
        const auto [begin, end] = formsOf(c);
        const std::uint32_t* ids = m.Ids(c).data();
        for (Form* f = begin; f != end; ++f) {
          f->lemmaBegin += lemmaOffsets[c];
          f->stem = ids[f->stem];
        }
      }
    });
    v.stemCount = stems.Size();
  }
  // A few hundred lookups in the text's forms rather than one search of the
  // lists for each of its tens of thousands of forms.
  FormTable::Key key;
  for (const std::string& form : FunctionWords()) {
    key.Assign(form);
    if (const std::uint32_t id = findForm(key); id != FormTable::NotFound) v.forms[id].functionWord = true;
  }
  for (const std::string& form : MostFrequentForms(frequent)) {
    key.Assign(form);
    if (const std::uint32_t id = findForm(key); id != FormTable::NotFound) v.forms[id].frequent = true;
  }
  return v;
}

}  // namespace kx
