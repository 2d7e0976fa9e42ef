#include "attribute.h"

#include <cstring>
#include <utility>

namespace {

bool sameName(const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

CAttribute::CAttribute(const std::string& name) : _id(name) {}

CAttribute::CAttribute(const std::string& name, CData value) : _id(name), _data(std::move(value)) {}

CAttribute::~CAttribute() {}

bool CAttribute::operator==(const CAttribute& other) const { return sameName(_id, other._id); }

void CAttribute::dump(std::ostream& out) const {
  out << name() << "=";
  for (int i = 0; i < _data.size(); ++i) {
    // An empty cell holds no value and writes nothing.
    short s = 0;
    int n = 0;
    double d = 0.0;
    std::string text;
    switch (_data.type()) {
      case CData::SHORT:
        if (_data.isValidData(i, CData::SHORT) && _data.get(s, i)) out << s;
        break;
      case CData::INT:
        if (_data.isValidData(i, CData::INT) && _data.get(n, i)) out << n;
        break;
      case CData::DOUBLE:
        if (_data.isValidData(i, CData::DOUBLE) && _data.get(d, i)) out << d;
        break;
      case CData::STRING:
        if (_data.isValidData(i, CData::STRING) && _data.get(text, i)) out << text;
        break;
      default:
        return;  // NONE and FLOAT hold no values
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
  if (it == _cont.end()) return _cont.emplace(_cont.end(), name, std::move(value));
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
