// The compiled form of the word-form dictionary, shared by its generator
// (kx/morph/mkmorph.cpp, run at build time on hunspell-ru's ru_RU.dic and
// ru_RU.aff) and the checker that reads it (morphology.cpp). All text is in
// the checker's letters: Windows-1251, lower case, ё as е.
//
// Layout, every number a little-endian u32 unless said otherwise:
//   header   Magic (8 bytes), FormatVersion, recordCount, slotCount,
//            textBytes, ruleCount, ruleBytes, familyCount,
//            checksum (of all past the header), filterBlocks
//   records  recordCount x { offset:24 | length:8, flags }   sorted by text
//   slots    slotCount x (tag << IndexBits | record index + 1; 0 for empty)
//            open addressing; the tag is the hash's top bits, so that a probe
//            that misses seldom reads a record
//   text     the records' texts, one after another
//   rules    ruleCount x { flag u8, stripLen u8, addLen u8, condLen u8,
//            strip, add, condition }                         hunspell's SFX
//   families familyCount x { record, head record }           suppletion
//   filter   filterBlocks x 64 bytes: the stems, a Bloom filter (StemBits)
// A record is a dictionary word (a lemma); `flags` holds a bit per suffix
// class (A..Z) and the bits below. A family joins lemmas of one meaning
// whose forms share no stem (человек/люди, хороший/лучше), under its head.
// A stem is what is left of a lemma when one of its classes' rules strips
// its letters (стать: ста, стат..., as the rules strip ть or нуть): a word
// can be a form of a lemma by a rule only if what is left without the
// rule's ending is such a stem, and most splits of a word are not.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kx::morph {

inline constexpr char Magic[8] = {'K', 'X', 'M', 'O', 'R', 'P', 'H', '\0'};
inline constexpr std::uint32_t FormatVersion = 4;
inline constexpr std::size_t HeaderBytes = 8 + 9 * 4;
inline constexpr std::size_t RecordBytes = 8;
inline constexpr unsigned IndexBits = 18;  // at most 2^18 - 1 records, and as many slots or more
inline constexpr std::uint32_t IndexMask = (1u << IndexBits) - 1;
inline constexpr std::uint32_t Tag(std::uint32_t hash) { return hash >> IndexBits; }

inline constexpr std::uint32_t ClassBits = 0x03FFFFFFu;  // A..Z
inline constexpr std::uint32_t CommonEntry = 1u << 30;   // written in lower case in the dictionary
inline constexpr std::uint32_t ProperEntry = 1u << 31;   // written with a capital: a name, a place

inline constexpr std::uint32_t ClassBit(char flag) {
  return flag >= 'A' && flag <= 'Z' ? 1u << (flag - 'A') : 0u;
}

// One hash for the generator and the reader: the slots are laid out by it.
// FNV-1a, in two steps so that the reader can hash a word's beginning once
// and go on from there with each ending it tries.
inline constexpr std::uint32_t HashStart = 2166136261u;
inline std::uint32_t HashMore(std::uint32_t h, std::string_view s) {
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}
inline std::uint32_t HashEnd(std::uint32_t h) { return h ^ (h >> 15); }
inline std::uint32_t Hash(std::string_view s) { return HashEnd(HashMore(HashStart, s)); }

// The filter's block of a stem (by its Hash) and the four bits of it that
// the stem sets: none missing for every stem, few words that are not a stem
// find all four (about 10 bits a stem).
inline constexpr std::size_t FilterBlockBytes = 64;
inline constexpr std::size_t FilterBitsPerStem = 10;
inline std::size_t StemBlock(std::uint32_t hash, std::uint32_t blocks) {
  return static_cast<std::size_t>((std::uint64_t{hash} * blocks) >> 32);
}
inline unsigned StemBit(std::uint32_t hash, int k) {  // k = 0..3, of the block's 512
  const std::uint64_t x = std::uint64_t{hash} * 0x9E3779B97F4A7C15ull;
  return static_cast<unsigned>(x >> (64 - 9 * (k + 1))) & 511u;
}

// A checksum of the data past the header, so that a damaged table is told
// from a good one before it is used. The checker pays for it on every start,
// a short text's check included: eight bytes a step in four lanes that do not
// wait for each other (one lane took a millisecond for the whole table).
inline std::uint64_t ChecksumChunk(std::string_view bytes, std::size_t at) {
  // The eight bytes as a little-endian number: one load where the machine
  // is little-endian (the compiler did not see that in a byte loop).
  std::uint64_t chunk = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&chunk, bytes.data() + at, 8);
  } else {
    for (int k = 7; k >= 0; --k) chunk = (chunk << 8) | static_cast<unsigned char>(bytes[at + k]);
  }
  return chunk;
}

inline std::uint32_t Checksum(std::string_view bytes) {
  constexpr std::uint64_t K = 0xFF51AFD7ED558CCDull;
  std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ bytes.size(), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                            0x27D4EB2F165667C5ull};
  std::size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    for (int k = 0; k < 4; ++k) {
      lanes[k] = (lanes[k] ^ ChecksumChunk(bytes, i + 8 * k)) * K;
      lanes[k] ^= lanes[k] >> 29;
    }
  }
  std::uint64_t h = lanes[0];
  for (int k = 1; k < 4; ++k) {
    h = (h ^ lanes[k]) * K;
    h ^= h >> 29;
  }
  for (; i + 8 <= bytes.size(); i += 8) {
    h = (h ^ ChecksumChunk(bytes, i)) * K;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace kx::morph
