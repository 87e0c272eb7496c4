// The distinct forms of a text as its words are read: each word folded
// (lower case, ё as е, soft hyphens left out) and looked up in one pass over
// its bytes, the word's id its place in the order of first appearance.
//
// Every word of a novel comes through here, nearly all of them met before,
// so the table is made for that: a key is kept in whole 8-byte units padded
// with zeros, and hashed and compared a unit at a time, with no loop over the
// bytes but the one that folds them.
//
// Contract:
// - Fold(word) then Intern() gives the id of the word's folded spelling,
//   adding it when new (its id is then the old Size()); Find() does not add.
// - Spelling(id) is the folded key as stored.
// - Keys are less than 4 GB together; any length, the empty key included.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "Letters.h"
#include "string_table.h"

namespace kx {

class FormTable {
 public:
  static constexpr std::uint32_t NotFound = 0xFFFFFFFFu;

  // A word folded into whole units, as the table hashes and compares it.
  class Key {
   public:
    // `word` in the checker's letters, as the text spells it. The folded
    // bytes gather in a register and go out a unit at a time, each hashed as
    // it goes: bytes stored one by one and read back as a unit would stall.
    void Fold(std::string_view word) {
      std::uint64_t* out = Reserve(word.size());
      std::uint64_t unit = 0, h = kSeed;
      std::size_t n = 0;
      for (const char c : word) {
        const auto b = static_cast<unsigned char>(c);
        const bool kept = b != kSoftHyphen;
        unit |= std::uint64_t{kept ? text::FoldChar(b) : 0u} << Shift(n);
        n += kept;
        if (kept && n % 8 == 0) {
          out[n / 8 - 1] = unit;
          h = Mix(h, unit);
          unit = 0;
        }
      }
      if (n % 8 != 0) {
        out[n / 8] = unit;
        h = Mix(h, unit);
      }
      Finish(n, h);
    }
    // A key already folded, as kept (the lists of function words).
    void Assign(std::string_view folded) {
      std::uint64_t* out = Reserve(folded.size());
      std::uint64_t h = kSeed;
      for (std::size_t k = 0; k * 8 < folded.size(); ++k) {
        std::uint64_t unit = 0;
        for (std::size_t i = 0; i < 8 && k * 8 + i < folded.size(); ++i)
          unit |= std::uint64_t{static_cast<unsigned char>(folded[k * 8 + i])} << Shift(i);
        out[k] = unit;
        h = Mix(h, unit);
      }
      Finish(folded.size(), h);
    }
    // Key `id` of `table`, in its units as they are.
    void Assign(const FormTable& table, std::uint32_t id) {
      const Place& p = table.places_[id];
      std::uint64_t* out = Reserve(p.size);
      std::uint64_t h = kSeed;
      for (std::size_t k = 0; k * 8 < p.size; ++k) h = Mix(h, out[k] = table.units_[p.unit + k]);
      Finish(p.size, h);
    }
    std::string_view Text() const { return {reinterpret_cast<const char*>(units_), size_}; }
    std::uint32_t Hash() const { return hash_; }

   private:
    friend class FormTable;
    static constexpr unsigned char kSoftHyphen = 0xAD;
    static constexpr std::size_t kShortUnits = 8;  // most words: no allocation

    static constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ull;
    // Where byte `n` of a key goes in its unit: the units are read as bytes too.
    static constexpr unsigned Shift(std::size_t n) {
      return std::endian::native == std::endian::little ? 8 * (n % 8) : 56 - 8 * (n % 8);
    }
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t unit) {
      h = (h ^ unit) * 0xFF51AFD7ED558CCDull;
      return h ^ (h >> 32);
    }

    // Room for `bytes` in whole units.
    std::uint64_t* Reserve(std::size_t bytes) {
      const std::size_t units = bytes / 8 + 1;
      if (units > kShortUnits && long_.size() < units) long_.resize(units);
      units_ = units > kShortUnits ? long_.data() : short_;
      return units_;
    }
    static std::uint32_t HashOf(std::size_t n, std::uint64_t h) {
      return static_cast<std::uint32_t>((Mix(h, n) * 0xC4CEB9FE1A85EC53ull) >> 32);
    }
    void Finish(std::size_t n, std::uint64_t h) {
      size_ = n;
      hash_ = HashOf(n, h);
    }

    std::uint64_t short_[kShortUnits] = {};
    std::vector<std::uint64_t> long_;
    std::uint64_t* units_ = short_;
    std::size_t size_ = 0;
    std::uint32_t hash_ = 0;
  };

  // Room for `expected` keys before the table first grows.
  explicit FormTable(std::size_t expected = 8) {
    std::size_t slots = 16;
    while (slots < expected * 2) slots <<= 1;
    slots_.resize(slots);
  }

  // Room for `keys` keys (of `units` units together) before the table next grows.
  void Reserve(std::size_t keys, std::size_t units = 0) {
    while (slots_.size() < keys * 2) GrowSlots(slots_);
    places_.reserve(keys);
    units_.reserve(units);
  }

  std::uint32_t Intern(const Key& key) { return Intern(key.units_, key.size_, key.hash_); }
  // Key `id` of `from`, whose hash is `hash` (from.Hash(id)).
  std::uint32_t Intern(const FormTable& from, std::uint32_t id, std::uint32_t hash) {
    const Place& p = from.places_[id];
    return Intern(from.units_.data() + p.unit, p.size, hash);
  }
  // A free slot's entry is 0, and 0 - 1 is NotFound.
  std::uint32_t Find(const Key& key) const { return slots_[SlotOf(key.units_, key.size_, key.hash_)].entry - 1; }

  // The hash of key `id`, as a Key of it has.
  std::uint32_t Hash(std::uint32_t id) const {
    const Place& p = places_[id];
    std::uint64_t h = Key::kSeed;
    for (std::size_t k = 0; k < UnitsOf(p.size); ++k) h = Key::Mix(h, units_[p.unit + k]);
    return Key::HashOf(p.size, h);
  }

  std::string_view Spelling(std::uint32_t id) const {
    return {reinterpret_cast<const char*>(units_.data() + places_[id].unit), places_[id].size};
  }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(places_.size()); }

 private:
  using Slot = StringSlot;  // the key's hash and id + 1; 0 for a free slot
  struct Place {
    std::uint32_t unit, size;  // the key's first unit in units_, its bytes
  };

  static std::size_t UnitsOf(std::size_t size) { return size / 8 + (size % 8 != 0); }

  // A key as `size` bytes in whole units and its hash.
  std::uint32_t Intern(const std::uint64_t* units, std::size_t size, std::uint32_t hash) {
    Slot& slot = slots_[SlotOf(units, size, hash)];
    return slot.entry != 0 ? slot.entry - 1 : Add(slot, units, size, hash);
  }

  // The slot holding the key, or the free one where it would go; kept at
  // most half full, so that a miss ends soon.
  std::size_t SlotOf(const std::uint64_t* units, std::size_t size, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.entry == 0) return i;
      if (s.hash == hash && Holds(s.entry - 1, units, size)) return i;
    }
  }

  bool Holds(std::uint32_t id, const std::uint64_t* units, std::size_t size) const {
    const Place& p = places_[id];
    if (p.size != size) return false;
    const std::uint64_t* stored = units_.data() + p.unit;
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < UnitsOf(size); ++k) differ |= stored[k] ^ units[k];
    return differ == 0;
  }

  // Apart from the lookup, so that the loop over a text's words stays small.
  [[gnu::noinline]] std::uint32_t Add(Slot& slot, const std::uint64_t* units, std::size_t size, std::uint32_t hash) {
    const auto id = Size();
    const std::size_t unit = units_.size();
    units_.insert(units_.end(), units, units + UnitsOf(size));
    places_.push_back({static_cast<std::uint32_t>(unit), static_cast<std::uint32_t>(size)});
    slot = {hash, id + 1};
    if (std::size_t{Size()} * 2 > slots_.size()) Grow();
    return id;
  }

  void Grow() { GrowSlots(slots_); }

  std::vector<std::uint64_t> units_;
  std::vector<Place> places_;
  std::vector<Slot> slots_;
};

}  // namespace kx
