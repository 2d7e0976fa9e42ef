/*
 * Packs a node set's identifiers into one text and hashes them into a flat table with linear
 * probing. The constructor completes the text and its offsets first, since it checks for
 * duplicates through nodeIndex while the table is still filling.
 */
#include "dump/nodeindex.h"

#include <functional>

namespace torvex {
namespace dump {

namespace {

// Widened to 64 bits first, because shifting a 32-bit size_t by 32 is undefined.
std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32); }

}  // namespace

CNodeIndex::CNodeIndex(const CNodeSet& nodes) {
  const std::size_t n = static_cast<std::size_t>(nodes.size());
  // Doubled to at least twice the node count: 5 nodes give 16 slots. At least half stay empty, so
  // the probe loops always end.
  std::size_t slots = 2;
  while (slots < 2 * n) slots *= 2;
  _slots.assign(slots, 0);
  _starts.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    _starts.push_back(static_cast<std::uint32_t>(_sIds.size()));
    _sIds += nodes.node(static_cast<int>(i)).id();
  }
  // The closing offset gives idOf the length of the last identifier.
  _starts.push_back(static_cast<std::uint32_t>(_sIds.size()));
  const std::size_t mask = slots - 1;
  for (std::uint32_t node = 0; node < n; ++node) {
    const std::string_view id = idOf(node);
    const std::size_t hash = std::hash<std::string_view>()(id);
    // A repeated identifier keeps the slot of its first node.
    if (nodeIndex(id) >= 0) continue;
    std::size_t i = hash & mask;
    while (_slots[i] != 0) i = (i + 1) & mask;
    // Storing node + 1 keeps node 0 with a zero tag distinct from an empty slot.
    _slots[i] = static_cast<std::uint64_t>(tagOf(hash)) << 32 | (node + 1);
  }
}

std::string_view CNodeIndex::idOf(std::uint32_t node) const {
  return std::string_view(_sIds).substr(_starts[node], _starts[node + 1] - _starts[node]);
}

int CNodeIndex::nodeIndex(std::string_view id) const {
  const std::size_t hash = std::hash<std::string_view>()(id);
  const std::size_t mask = _slots.size() - 1;
  const std::uint32_t tag = tagOf(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = _slots[i];
    if (slot == 0) return -1;
    const std::uint32_t node = static_cast<std::uint32_t>(slot) - 1;
    // Different identifiers can share a tag, so the text decides.
    if (static_cast<std::uint32_t>(slot >> 32) == tag && idOf(node) == id) return static_cast<int>(node);
  }
}

}  // namespace dump
}  // namespace torvex
