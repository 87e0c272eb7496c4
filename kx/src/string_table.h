// Strings to small dense ids, optionally with a value beside each id: the
// checker's hash table for the words of a text (every word is looked up, so
// this sits on the hot path), the words the input repair counts, the rule
// endings of the dictionary, and the shipped frequency list made at build
// time. (The compiled dictionary's own word table keeps its format: see
// Morphology::FindHashed.)
//
// Open addressing with linear probing, kept at most half full so that a miss
// ends soon. The keys lie one after another in one arena, in the order of
// their ids; a slot holds a key's full hash beside its id, so that a probe
// reads the slots and, on a likely match, the key, and nothing else.
//
// Contract:
// - A key's id is its place in the order of first insertion, from 0; it never
//   changes, growth included. Find() of an absent key gives NotFound.
// - The Keys policy says what "the same key" means, by two static functions
//   that must agree: Hash(key), and Fold(byte), which maps a byte of a key as
//   looked up to the byte stored. A key is stored folded, and a key looked up
//   matches a stored one when its folded bytes are the stored bytes.
// - A hash given by the caller must be Keys::Hash of the same key (the input
//   repair hashes a word's beginning once and goes on from there).
// - Keys are less than 4 GB together.
#pragma once
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Letters.h"

namespace kx {

// FNV-1a over the folded bytes (lower case, ё as е), continuing from `hash`:
// the hash of `a + b` is FoldedHash(b, FoldedHash(a)).
inline std::uint32_t FoldedHash(std::string_view word, std::uint32_t hash = 2166136261u) {
  for (char c : word) hash = (hash ^ text::FoldChar(static_cast<unsigned char>(c))) * 16777619u;
  return hash;
}

// Bytes as they are: keys that the caller has already brought to one form.
struct PlainKeys {
  // Eight bytes at a time: words are short, and a byte-by-byte hash was the
  // larger part of looking one up. Machine-dependent (byte order), so never
  // for a table made on another machine.
  static std::uint32_t Hash(std::string_view s) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, s.data() + i, 8);
      h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    if (i < s.size()) {
      std::uint64_t chunk = 0;
      for (std::size_t k = i; k < s.size(); ++k) chunk = (chunk << 8) | static_cast<unsigned char>(s[k]);
      h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::uint32_t>(h >> 32);
  }
  static constexpr unsigned char Fold(unsigned char c) { return c; }
};

// Windows-1251 letters case-folded, ё as е: «Дом», «ДОМ» and «дом» are one
// key, stored as «дом». The hash is the same on every machine, so a table of
// these keys may be made at build time.
struct FoldedKeys {
  static std::uint32_t Hash(std::string_view s) { return FoldedHash(s); }
  static unsigned char Fold(unsigned char c) { return text::FoldChar(c); }
};

// A slot of the table; zero-filled is free.
struct StringSlot {
  std::uint32_t hash;
  std::uint32_t entry;  // the key's id + 1; 0 for a free slot
};

// Twice the slots, each taken one put back by its hash.
inline void GrowSlots(std::vector<StringSlot>& slots) {
  std::vector<StringSlot> old(slots.size() * 2);
  old.swap(slots);
  const std::size_t mask = slots.size() - 1;
  for (const StringSlot& s : old) {
    if (s.entry == 0) continue;
    std::size_t i = s.hash & mask;  // keys are distinct: the first free slot from home
    while (slots[i].entry != 0) i = (i + 1) & mask;
    slots[i] = s;
  }
}

// Finds keys in a table's arrays, its own (StringTable::View) or ones made at
// build time. `begins` holds the first byte of each id's key and, last, the
// end of the arena; `slotCount` is a power of two, and some slot is free.
template <class Keys>
class StringTableView {
 public:
  static constexpr std::uint32_t NotFound = 0xFFFFFFFFu;

  constexpr StringTableView(const char* keys, const std::uint32_t* begins, const StringSlot* slots,
                            std::size_t slotCount)
      : keys_(keys), begins_(begins), slots_(slots), mask_(slotCount - 1) {}

  std::uint32_t Find(std::string_view key) const { return Find(key, Keys::Hash(key)); }
  // A free slot's entry is 0, and 0 - 1 is NotFound.
  std::uint32_t Find(std::string_view key, std::uint32_t hash) const { return slots_[SlotOf(key, hash)].entry - 1; }

  std::string_view Key(std::uint32_t id) const {
    return std::string_view(keys_ + begins_[id], begins_[id + 1] - begins_[id]);
  }

  // The slot holding `key`, or the free one where it would go.
  std::size_t SlotOf(std::string_view key, std::uint32_t hash) const {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const StringSlot& s = slots_[i];
      if (s.entry == 0) return i;
      if (s.hash == hash && Holds(s.entry - 1, key)) return i;
    }
  }

 private:
  // Words are a few bytes long: a plain loop beats a call to memcmp.
  bool Holds(std::uint32_t id, std::string_view key) const {
    if (begins_[id + 1] - begins_[id] != key.size()) return false;
    const char* stored = keys_ + begins_[id];
    for (std::size_t k = 0; k < key.size(); ++k)
      if (static_cast<unsigned char>(stored[k]) != Keys::Fold(static_cast<unsigned char>(key[k]))) return false;
    return true;
  }

  const char* keys_;
  const std::uint32_t* begins_;
  const StringSlot* slots_;
  std::size_t mask_;
};

namespace detail {
template <class Value> struct ValueColumn {
  std::vector<Value> values;
  void Add() { values.emplace_back(); }
};
template <> struct ValueColumn<void> {
  void Add() {}
};
}  // namespace detail

// The table that grows: keys added one by one, each with a Value (made by
// default when the key is added) unless Value is void.
template <class Keys, class Value = void>
class StringTable {
 public:
  static constexpr std::uint32_t NotFound = StringTableView<Keys>::NotFound;

  // Room for `expected` keys before the table first grows.
  explicit StringTable(std::size_t expected = 8) {
    std::size_t slots = 16;
    while (slots < expected * 2) slots <<= 1;
    slots_.resize(slots);
  }

  // The id of `key`, adding it when new (then the id is the old Size()).
  std::uint32_t Intern(std::string_view key) { return Intern(key, Keys::Hash(key)); }
  std::uint32_t Intern(std::string_view key, std::uint32_t hash) {
    StringSlot& slot = slots_[View().SlotOf(key, hash)];
    return slot.entry != 0 ? slot.entry - 1 : Add(slot, key, hash);
  }

  // The id of `key`, or NotFound.
  std::uint32_t Find(std::string_view key) const { return View().Find(key); }
  std::uint32_t Find(std::string_view key, std::uint32_t hash) const { return View().Find(key, hash); }

  // The key of an id as stored (folded by the policy).
  std::string_view Key(std::uint32_t id) const { return View().Key(id); }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(begins_.size() - 1); }

  template <class V = Value, class = std::enable_if_t<!std::is_void_v<V>>>
  V& ValueOf(std::uint32_t id) { return column_.values[id]; }
  template <class V = Value, class = std::enable_if_t<!std::is_void_v<V>>>
  const V& ValueOf(std::uint32_t id) const { return column_.values[id]; }

  // The arrays as they are, for a table written out at build time and read
  // back through StringTableView.
  const std::string& Arena() const { return keys_; }
  const std::vector<std::uint32_t>& Begins() const { return begins_; }
  const std::vector<StringSlot>& Slots() const { return slots_; }

  StringTableView<Keys> View() const { return {keys_.data(), begins_.data(), slots_.data(), slots_.size()}; }

 private:
  // A new key into its free slot. Apart from the lookup, so that the loop
  // over a text's words, nearly all of them met before, stays small.
  [[gnu::noinline]] std::uint32_t Add(StringSlot& slot, std::string_view key, std::uint32_t hash) {
    const auto id = Size();
    const std::size_t at = keys_.size();
    assert(at + key.size() <= 0xFFFFFFFFu);
    keys_.resize(at + key.size());
    std::transform(key.begin(), key.end(), keys_.begin() + at,
                   [](char c) { return static_cast<char>(Keys::Fold(static_cast<unsigned char>(c))); });
    begins_.push_back(static_cast<std::uint32_t>(keys_.size()));
    column_.Add();
    slot = {hash, id + 1};
    if (std::size_t{Size()} * 2 > slots_.size()) Grow();
    return id;
  }

  void Grow() { GrowSlots(slots_); }

  std::string keys_;
  std::vector<std::uint32_t> begins_{0};
  std::vector<StringSlot> slots_;
  [[no_unique_address]] detail::ValueColumn<Value> column_;
};

}  // namespace kx
