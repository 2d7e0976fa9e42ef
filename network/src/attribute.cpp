/*
 * Keeps named attributes in insertion order in a singly linked list and prints them as text or
 * CSV. Lookups scan the list while it is short; once add grows it past kScanned entries, a hash
 * index of list iterators answers them instead. The index also carries the count and the tail, so
 * add and size need no walk. Because it points into the list, each change to the list must update,
 * rebuild or drop it.
 */
#include "attribute.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

#include "hashslots.h"

namespace {

// Compares only up to the first zero byte, so "a\0b" and "a" are the same name; hashOf must cut
// names at the same place, or equal names would miss each other in the index.
bool sameName(const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

CAttribute::CAttribute(const std::string& name) : _id(name) {}

CAttribute::CAttribute(const std::string& name, CData value) : _id(name), _data(std::move(value)) {}

CAttribute::~CAttribute() {}

// Equality is by name alone; the values are not compared.
bool CAttribute::operator==(const CAttribute& other) const { return sameName(_id, other._id); }

namespace {

// Writes value i of d when its cell holds one.
template <class V>
void writeValue(std::ostream& out, const CData& d, int i, CData::Type t) {
  V v{};
  // The validity test comes first, so an unset cell prints nothing and get is not called for it.
  if (d.isValidData(i, t) && d.get(v, i)) out << v;
}

}  // namespace

void CAttribute::dump(std::ostream& out) const {
  out << name() << "=";
  for (int i = 0; i < _data.size(); ++i) {
    switch (_data.type()) {
      case CData::SHORT: writeValue<short>(out, _data, i, CData::SHORT); break;
      case CData::INT: writeValue<int>(out, _data, i, CData::INT); break;
      case CData::DOUBLE: writeValue<double>(out, _data, i, CData::DOUBLE); break;
      case CData::STRING: writeValue<std::string>(out, _data, i, CData::STRING); break;
      default: return;  // NONE and FLOAT hold no values
    }
  }
}

namespace {

// Lists longer than this keep an index by name.
const int kScanned = 8;

// The hash of a name as far as it compares: up to its first zero byte.
std::size_t hashOf(const std::string& name) { return std::hash<std::string_view>()(std::string_view(name.c_str())); }

}  // namespace

// The attributes by the hash of their names, with the count and the last
// attribute, which a forward list does not keep.
struct CAttributes::SIndex {
  int count = 0;
  AttribIterator last;
  kiv::CHashSlotsT<AttribIterator> byHash;
};

CAttributes::CAttributes() = default;

// Appending at the tail keeps the order. The index is rebuilt rather than copied, since the
// other's iterators point into its own list.
CAttributes::CAttributes(const CAttributes& other) {
  AttribIterator last = _cont.before_begin();
  for (const CAttribute& a : other._cont) last = _cont.emplace_after(last, a);
  if (other._index) indexAll();
}

CAttributes::CAttributes(CAttributes&& other) noexcept = default;

CAttributes& CAttributes::operator=(const CAttributes& other) {
  // The copy is completed before it is moved in, so a copy that throws leaves this list as it was.
  if (this != &other) *this = CAttributes(other);
  return *this;
}

CAttributes& CAttributes::operator=(CAttributes&& other) noexcept = default;

CAttributes::~CAttributes() {}

int CAttributes::size() const {
  return _index ? _index->count : static_cast<int>(std::distance(_cont.begin(), _cont.end()));
}

void CAttributes::clear() {
  _cont.clear();
  _index.reset();
}

void CAttributes::indexAll() {
  std::unique_ptr<SIndex> index(new SIndex);
  for (AttribIterator it = _cont.begin(); it != _cont.end(); ++it) {
    index->byHash.insert(hashOf(it->_id), it);
    index->last = it;
    ++index->count;
  }
  // Installed only when complete; a throw while filling leaves the previous _index in place.
  _index = std::move(index);
}

CAttributes::AttribIterator CAttributes::find(const std::string& name) {
  if (_index) {
    // Different names can share a hash, so each candidate is confirmed by name.
    AttribIterator* hit = _index->byHash.find(hashOf(name), [&](AttribIterator a) { return sameName(a->_id, name); });
    return hit ? *hit : _cont.end();
  }
  for (AttribIterator it = _cont.begin(); it != _cont.end(); ++it)
    if (sameName(it->_id, name)) return it;
  return _cont.end();
}

CAttributes::ConstAttribIterator CAttributes::find(const std::string& name) const {
  return const_cast<CAttributes*>(this)->find(name);
}

// An existing name keeps its position and takes the new value only if size and type both match;
// otherwise nothing changes and end() is returned.
CAttributes::AttribIterator CAttributes::add(const std::string& name, CData value) {
  AttribIterator it = _cont.end();
  AttribIterator last = _cont.before_begin();
  int count = 0;
  if (_index) {
    it = find(name);
    last = _index->last;
  } else {
    // Without a match, last ends on the tail and count on the length: with 8 entries count is 8,
    // so the ninth add builds the index.
    for (AttribIterator i = _cont.begin(); i != _cont.end() && it == _cont.end(); last = i++, ++count)
      if (sameName(i->_id, name)) it = i;
  }
  if (it != _cont.end()) {
    if (it->data().size() != value.size() || it->data().type() != value.type()) return _cont.end();
    it->data() = std::move(value);
    return it;
  }
  it = _cont.emplace_after(last, name, std::move(value));
  if (!_index) {
    // Without an index the list is still whole and correct, only scanned.
    if (count + 1 > kScanned) indexAll();
    return it;
  }
  try {
    _index->byHash.insert(hashOf(name), it);
  } catch (...) {
    // The old tail is still in last, so this takes out the element just appended and list and
    // index agree again.
    _cont.erase_after(last);
    throw;
  }
  _index->last = it;
  ++_index->count;
  return it;
}

void CAttributes::remove(const std::string& name) {
  AttribIterator before = _cont.before_begin();
  for (AttribIterator it = _cont.begin(); it != _cont.end(); before = it++) {
    if (!sameName(it->_id, name)) continue;
    const bool indexed = _index != nullptr;
    // Dropped before the erase, which would leave it a dangling iterator; size() then counts by
    // walking. Going from 10 to 9 entries rebuilds it, from 9 to 8 returns to scanning.
    _index.reset();
    _cont.erase_after(before);
    if (indexed && size() > kScanned) indexAll();
    return;
  }
}

void CAttributes::dump(std::ostream& out) const {
  for (ConstAttribIterator it = _cont.begin(); it != _cont.end(); ++it) {
    if (it != _cont.begin()) out << "; ";
    it->dump(out);
  }
}

void CAttributes::dumpCSV(std::ostream& out) const {
  for (ConstAttribIterator it = _cont.begin(); it != _cont.end(); ++it) {
    if (it != _cont.begin()) out << ",";
    it->dump(out);
  }
  out << "\r\n";
}

void CAttributes::dumpCSVHeader(std::ostream& out) const {
  for (const CAttribute& a : _cont) out << a.name() << ", ";
  out << "\r\n";
}
