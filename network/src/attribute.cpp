/*
 * Implements a named value and a list of such values, with lookup, replacement and text output.
 * Adding, removing and finding go through one linear search by name, and since add reuses the
 * entry it finds, it makes no second entry of a name. Printing the list leaves each entry to the
 * entry's own dump and adds the separators.
 */
#include "attribute.h"

#include <cstring>
#include <utility>

namespace {

// Compares up to the first zero byte, so text behind an embedded zero plays no part.
bool sameName(const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

CAttribute::CAttribute(const std::string& name) : _id(name) {}

CAttribute::CAttribute(const std::string& name, CData value) : _id(name), _data(std::move(value)) {}

CAttribute::~CAttribute() {}

// Names alone decide: attributes of one name with different values are equal.
bool CAttribute::operator==(const CAttribute& other) const { return sameName(_id, other._id); }

namespace {

// Writes value i of d when its cell holds one.
template <class V>
void writeValue(std::ostream& out, const CData& d, int i, CData::Type t) {
  V v{};
  // An empty cell is filtered out here because get asserts that the cell is filled.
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

CAttributes::AttribIterator CAttributes::find(const std::string& name) {
  for (AttribIterator it = _cont.begin(); it != _cont.end(); ++it)
    if (sameName(it->_id, name)) return it;
  return _cont.end();
}

CAttributes::ConstAttribIterator CAttributes::find(const std::string& name) const {
  for (ConstAttribIterator it = _cont.begin(); it != _cont.end(); ++it)
    if (sameName(it->_id, name)) return it;
  return _cont.end();
}

CAttributes::AttribIterator CAttributes::add(const std::string& name, CData value) {
  AttribIterator it = find(name);
  // A new name goes last, so dumps follow the order of insertion.
  if (it == _cont.end()) return _cont.emplace(_cont.end(), name, std::move(value));
  // An entry keeps its size and element type: a value differing in either is refused with end(),
  // and the stored one stays.
  if (it->data().size() != value.size() || it->data().type() != value.type()) return _cont.end();
  it->data() = std::move(value);
  return it;
}

void CAttributes::remove(const std::string& name) {
  AttribIterator it = find(name);
  if (it != _cont.end()) _cont.erase(it);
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
