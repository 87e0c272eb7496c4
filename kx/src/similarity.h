// How alike two word forms are, and how bad their repeat is at a distance.
#pragma once
#include <string_view>

#include "vocabulary.h"

namespace kx {

// Tiers of similarity, 0..1000.
constexpr int SameFormSimilarity = 1000;
constexpr int SameStemSimilarity = 900;   // for forms the dictionary does not know
constexpr int SameLemmaSimilarity = 900;  // one lemma in the dictionary, whatever the stems
constexpr int RootSimilarityLow = 500;   // a root match adds up to 300 to this
constexpr int RootSimilarityHigh = 850;
// Words this short match only in the same form: "он"/"она", "дом"/"дому".
constexpr std::size_t ShortWordLength = 3;

// Different stems sharing a beginning long enough to be one root (красив-/
// красот-, скаж-/сказ-), with the common consonant alternations allowed at
// the root's end and a bare verbal prefix (пере-, при-) not counted as a root.
// 0 when they do not.
int RootSimilarity(std::string_view stemA, std::string_view stemB);

// The same form; one lemma (when the dictionary knows both forms), else the
// same stem; else a root.
int Similarity(const Form& a, const Form& b);
// The same for two forms known to differ (the pair finder compares ids first).
int DistinctFormSimilarity(const Form& a, const Form& b);

// Badness 0..1000: the similarity, less up to 300 as the distance grows to
// the edge of the context (so that at the default threshold every repeat of
// a stem inside the context is reported, a root match only when close), plus
// a little for long words, whose repeat strikes the ear more.
int Badness(int similarity, int distance, int context, std::size_t shorterLength);

}  // namespace kx
