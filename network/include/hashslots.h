// A flat table of values by the hash of a key they hold, for the indexes
// that keep lookups by name in long lists linear in time: one probe of a
// contiguous array per lookup, and the key itself only read where the hash
// matches. A slot keeps 32 bits of the hash, so that a table of small
// values stays small enough for the processor's caches: a probe of a table
// that does not fit them waits on memory.
#ifndef KIV_HASHSLOTS_H
#define KIV_HASHSLOTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiv {

template <class V>
class CHashSlotsT {
 public:
  // The first value stored under hash h for which same(value) holds, or
  // null when there is none.
  template <class Same>
  V* find(std::size_t hash, Same same) {
    if (_slots.empty()) return nullptr;
    const std::uint32_t h = tag(hash);
    for (std::size_t i = home(h, _slots.size()); _slots[i].hash; i = (i + 1) & (_slots.size() - 1))
      if (_slots[i].hash == h && same(_slots[i].value)) return &_slots[i].value;
    return nullptr;
  }

  // Stores v under h; the table stays at most half full.
  void insert(std::size_t hash, const V& v) {
    if (2 * (_nUsed + 1) > _slots.size()) grow();
    place(_slots, tag(hash), v);
    ++_nUsed;
  }

  // Stores v under h unless a value for which same(value) holds is stored
  // under h already: one probe for both. False when there is one.
  template <class Same>
  bool insertNew(std::size_t hash, const V& v, Same same) {
    if (2 * (_nUsed + 1) > _slots.size()) grow();
    const std::uint32_t h = tag(hash);
    std::size_t i = home(h, _slots.size());
    for (; _slots[i].hash; i = (i + 1) & (_slots.size() - 1))
      if (_slots[i].hash == h && same(_slots[i].value)) return false;
    _slots[i].hash = h;
    _slots[i].value = v;
    ++_nUsed;
    return true;
  }

 private:
  // Zero marks a free slot; stored hashes have their lowest bit set.
  struct SSlot {
    std::uint32_t hash = 0;
    V value = V();
  };

  // The hash as a slot keeps it: both halves folded, the lowest bit set.
  static std::uint32_t tag(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) ^ (static_cast<std::uint64_t>(hash) >> 32)) | 1u;
  }

  // Where the probe for a stored hash starts, in a table of a power of two.
  static std::size_t home(std::uint32_t h, std::size_t size) { return (h >> 1) & (size - 1); }

  static void place(std::vector<SSlot>& slots, std::uint32_t h, const V& v) {
    std::size_t i = home(h, slots.size());
    while (slots[i].hash) i = (i + 1) & (slots.size() - 1);
    slots[i].hash = h;
    slots[i].value = v;
  }

  void grow() {
    std::vector<SSlot> bigger(_slots.empty() ? 32 : 2 * _slots.size());
    for (const SSlot& s : _slots)
      if (s.hash) place(bigger, s.hash, s.value);
    _slots.swap(bigger);
  }

  std::vector<SSlot> _slots;
  std::size_t _nUsed = 0;
};

}  // namespace kiv

#endif
