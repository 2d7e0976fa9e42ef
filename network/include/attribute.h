// Named values and the ordered attribute lists that nodes, edges, graphs
// and networks carry.
#ifndef KIV_ATTRIBUTE_H
#define KIV_ATTRIBUTE_H

#include <forward_list>
#include <memory>
#include <ostream>
#include <string>

#include "common.h"

// One named value. Attributes are equal when their names are, compared as
// C texts (up to the first zero byte); the values play no part.
class CAttribute {
 public:
  explicit CAttribute(const std::string& name);
  CAttribute(const std::string& name, CData value);
  CAttribute(const CAttribute&) = default;
  CAttribute(CAttribute&&) noexcept = default;
  CAttribute& operator=(const CAttribute&) = default;
  CAttribute& operator=(CAttribute&&) noexcept = default;
  virtual ~CAttribute();

  std::string& name() { return _id; }
  // The name up to its first zero byte.
  std::string name() const { return std::string(_id.c_str()); }
  CData& data() { return _data; }
  const CData& data() const { return _data; }

  bool operator==(const CAttribute& other) const;
  // name=values, the values written one after the other in the stream's
  // current number format.
  void dump(std::ostream& out) const;

 private:
  friend class CAttributes;

  std::string _id;
  CData _data;
};

// An attribute list in insertion order; every name occurs at most once.
// A list longer than a few attributes keeps an index by name beside it, so
// that building one of any length takes linear time; a short one is
// scanned and costs no more than its attributes. A name is not changed in
// place through an iterator: a long list finds an attribute by the name it
// was added with.
class CAttributes {
 public:
  typedef std::forward_list<CAttribute>::iterator AttribIterator;
  typedef std::forward_list<CAttribute>::const_iterator ConstAttribIterator;

  CAttributes();
  CAttributes(const CAttributes& other);
  CAttributes(CAttributes&& other) noexcept;
  CAttributes& operator=(const CAttributes& other);
  CAttributes& operator=(CAttributes&& other) noexcept;
  ~CAttributes();

  AttribIterator begin() { return _cont.begin(); }
  AttribIterator end() { return _cont.end(); }
  ConstAttribIterator begin() const { return _cont.begin(); }
  ConstAttribIterator end() const { return _cont.end(); }
  int size() const;
  void clear();

  AttribIterator find(const std::string& name);
  ConstAttribIterator find(const std::string& name) const;
  // Appends a new name. For a present name, replaces its value in place
  // when the new value has the same size and type; otherwise changes
  // nothing and returns end().
  AttribIterator add(const std::string& name, CData value);
  void remove(const std::string& name);

  // The attributes separated by "; ", no line end.
  void dump(std::ostream& out) const;
  void dumpCSV(std::ostream& out) const;
  void dumpCSVHeader(std::ostream& out) const;

 private:
  struct SIndex;
  // Builds the index of a list grown past the few that are scanned.
  void indexAll();

  std::forward_list<CAttribute> _cont;
  std::unique_ptr<SIndex> _index;
};

typedef CAttributes CAttributeList;

#endif
