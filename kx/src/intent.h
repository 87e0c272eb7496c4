// Whether a repeat was meant or slipped in. A writer repeats on purpose in a
// repeated phrase («мы вас любим, мы вас любим»), in parallel clauses or list
// members opened or closed by the same word, in a doubling («красавец так
// красавец», «я еду! сам еду!») and for emphasis in a character's speech; a
// slip is the same root twice in one clause («сказал, что скажет»), a word
// met again in another form, a repeat in plain narration. The badness of a
// pair measures the chance of a slip: the signs of intent lower it, the signs
// of a slip raise it, and a pair with a sign of intent is marked as likely
// intended, so that a low threshold still shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

struct RepeatSigns {
  // Neighbours repeated in order with the pair («[мы вас] любим, [мы вас] любим»):
  // content words, and function words such as «мы», «в».
  int phraseContent = 0;
  int phraseFunction = 0;
  bool frame = false;      // the same function word just before both («[от] восторга ... [от] иного восторга»)
  bool negation = false;   // one of the two denied: a contrast («он главный, а тот не главный»)
  bool gradation = false;  // a degree of comparison against its base («верного ... вернейший»)
  bool apposition = false; // the word again, set off by commas or followed by «который»: «ее, больную,»
  bool pickUp = false;     // the word taken up in the next clause, its subject after it («но горячился он искренно», «дело это»)
  bool cited = false;      // one of the two in quotes of its own: the word itself discussed («слова "отец"»)
  bool chiasmus = false;   // a neighbour repeated crosswise («[руку] предложит... и предложит [руку]»)
  bool parallel = false;   // both words open their clause, or both close it, and a clause ends between
  bool doubling = false;   // nothing but function words between («красавец так красавец»), or a third time close by
  bool emphasis = false;   // a sentence of the pair ends with ! or ?, or such a mark stands between
  bool speech = false;     // both words in direct speech (a dialogue line, quotes)
  bool counted = false;    // both counted by a number («двадцать тысяч ... десять тысяч»)
  bool verse = false;      // both on short lines among short lines: verse, a song
  // Not the text's own words: one of the two is a label of the program described
  // (a capitalised word inside a sentence, «подменю Вставить управляющий символ»,
  // or the name of an option before its description, «Новая вкладка - добавляет
  // новую вкладку»), or both are titles before a name («брат Дмитрий ... о брате Иване»).
  bool label = false;
  bool title = false;

  bool oneClause = false;  // no punctuation between the two words
  bool otherRoot = false;  // different stems of one root («сказал»/«скажет»)
  bool otherForm = false;  // one stem, another ending («лошадь»/«лошади»)
};

struct RepeatVerdict {
  int badness = 0;
  bool intended = false;
};

// Where direct speech stands, as read along a line up to a place in the text
// (intent.cpp reads it).
struct SpeechReading {
  std::size_t at = 0;     // the text is read up to here
  bool valid = false;
  bool lineStart = true;  // nothing but spaces since the line began
  bool turn = false;      // the line opened with a dash: a speaker's turn
  bool straight = false;  // inside straight quotes
  int quotes = 0;         // guillemets and curly quotes open
};

// What the surroundings of a pair say. Only the pairs found are judged, a
// small share of the words: each is read from the text around it, so that
// judging a pair costs only its span and nothing is kept for every word.
// Not for use by two threads at once (it remembers where it read speech).
class RepeatContext {
 public:
  RepeatContext(std::string_view text, const TokenizedText& tokens, const Vocabulary& v);

  // The signs around the pair of words i < j of the given similarity.
  RepeatSigns Signs(std::size_t i, std::size_t j, int similarity) const;

 private:
  bool Light(std::size_t k) const;  // a function word or one of the frequent
  bool Sharpens(std::size_t k) const;  // light, or an intensifier («вдруг», «именно»)
  bool Alike(std::size_t a, std::size_t b) const;
  std::string_view GapBefore(std::size_t k) const;  // k == words.size(): the text's tail
  bool InSpeech(std::size_t k) const;
  bool SentenceExclaimed(std::size_t k) const;  // its sentence ends with ! or ?
  bool CountedAt(std::size_t k, std::uint8_t gapBefore) const;  // a number right before it
  // The label flags of words i and j (into flags[0], flags[1]).
  void MarkLabels(std::size_t i, std::size_t j, std::uint16_t flags[2]) const;
  bool Verse(std::size_t i, std::size_t j) const;
  // What the lists say of a form (the FormMark bits of intent.cpp), read once for each form.
  std::uint8_t FormMarks(std::uint32_t form) const;

  std::string_view text_;
  const TokenizedText& tokens_;
  const std::vector<Word>& words_;
  const Vocabulary& v_;
  mutable SpeechReading speech_[2];  // the two places read last
  mutable std::vector<std::uint8_t> formMarks_;  // for each form, 0 until read
  // For the pair being judged: the marks of the gaps before words i..j+1,
  // and the flags of words i..j.
  mutable std::vector<std::uint8_t> gaps_;
  mutable std::vector<std::uint16_t> flags_;
};

// A pair likely intended never scores above this, below the default threshold.
constexpr int IntendedCeiling = 550;
// A pair of a label or of titles before names never scores above this.
constexpr int NamingCeiling = 500;

// The badness `badness` (from similarity, distance and length) weighed by the signs.
RepeatVerdict WeighRepeat(const RepeatSigns& signs, int badness);

// The most WeighRepeat can make of `badness` for a pair of this similarity,
// whatever the signs: a pair below the threshold by it needs no reading.
int MostBadness(int badness, int similarity);

}  // namespace kx
