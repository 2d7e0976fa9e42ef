// Definitions every part of the network library shares: node classes,
// index types, small conversions, the library exception and the typed
// value vector CData.
//
// Library members throw only kiv_exception. C++ cannot state that as an
// exception specification, so it is a documented contract; members that
// must not throw at all are noexcept.
#ifndef KIV_COMMON_H
#define KIV_COMMON_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Node classes (10 to 18) and the six class pairs of the meta-matrix.
// The fixed underlying type lets any int be held and rejected cleanly.
enum EMetaMatrix : int {
  MMALL = 0,
  MMNONE = 1,
  MMSQUARE = 2,
  MMPK = 3,
  MMPR = 4,
  MMPT = 5,
  MMKR = 6,
  MMKT = 7,
  MMRT = 8,
  MMP = 10,
  MMK = 11,
  MMR = 12,
  MMT = 13,
  MMO = 14,
  MML = 15,
  MME = 16,
  MMACT = 17,
  MMROL = 18,
  MMAX = 19
};

enum ENodeType : int {
  NT_NONE = -1,
  NT_AGENT = 10,
  NT_KNOWLEDGE = 11,
  NT_RESOURCE = 12,
  NT_TASK = 13,
  NT_ORGANIZATION = 14,
  NT_LOCATION = 15,
  NT_EVENT = 16,
  NT_ACTION = 17,
  NT_ROLE = 18
};

enum EDataType : int {
  DT_NONE = -1,
  DT_SHORT = 0,
  DT_INT = 1,
  DT_FLOAT = 2,
  DT_DOUBLE = 3,
  DT_STRING = 4,
  DT_BINARY = 5
};

// File kinds for graph load and save.
enum EFileType : int {
  FT_INVALID = -1,
  FT_RAW = 0,
  FT_CSV = 1,
  FT_DL = 2,
  FT_DL_DENSE = 3,
  FT_DL_SPARSE = 4,
  FT_UCINET = 5,
  FT_TORVEX = 6,
  FT_XML = 7
};

namespace util {

// Case-insensitive comparison; false when either text is null.
bool equals(const char* a, const char* b);
// Leading integer of the text (atol rules); 0 when there is none.
int toInt(const std::string& s);
// Leading real of the text (atof rules); 0.0 when there is none.
double toDouble(const std::string& s);
// "%d"
std::string toString(int n);
// "%01.4f", whatever the magnitude.
std::string toString(double d);

// Class to its lower-case word ("none" for MMNONE).
std::string mapType(EMetaMatrix mm);
// Word (any letter case) to its class; a null text is MMNONE.
EMetaMatrix mapType(const char* word);
// Splits a class or class pair into row and column class; on failure
// both outputs keep their values.
void mapType(EMetaMatrix mm, EMetaMatrix& row, EMetaMatrix& col);
// Joins a row and a column class into a class or class pair.
EMetaMatrix mapType(EMetaMatrix row, EMetaMatrix col);
// True when the split gives equal row and column classes.
bool PureMetaMatrix(EMetaMatrix mm);

// A weight as the float an edge holds: rounded to the nearest float, and
// beyond the float range an infinity of its sign (a plain conversion of
// such a value is undefined).
float narrowWeight(double d);

// A weight read from its text as a decimal number: after leading white
// space, an optional sign, digits, a point and digits, and an exponent; 0
// for a text that begins otherwise, so "0x10", "nan" and "inf" read as 0 or
// their leading "0". Beyond the float range it is the largest finite float
// of its sign, so that every weight writes as a number.
float decimalWeight(const std::string& text);

}  // namespace util
}  // namespace kiv

// 16-bit signed: bounds every graph dimension, and so every node set a
// graph spans, to 32767.
typedef std::int16_t index_type;
typedef index_type NodeIndex;
typedef std::vector<std::int16_t> NodeVec;

namespace kiv {

// The most positions an index_type counts: no graph dimension, node set
// that a graph spans or index map is longer.
constexpr int kMaxDimension = std::numeric_limits<index_type>::max();

}  // namespace kiv

// The library's exception: a current message and the earlier messages of
// the same failure, the most recently pushed first. A caller that adds
// context pushes what(), sets its own message and throws a copy.
class kiv_exception : public std::exception {
 public:
  explicit kiv_exception(const std::string& sWhat) noexcept;
  kiv_exception(const kiv_exception&) = default;
  kiv_exception& operator=(const kiv_exception&) = default;
  virtual ~kiv_exception() noexcept;

  const char* what() const noexcept override;
  void what(const std::string& sWhat) noexcept;
  void pushStack(const std::string& s);
  const std::deque<std::string>& stack() const noexcept { return _stack; }

 private:
  std::deque<std::string> _stack;
  std::string _sWhat;
};

// A vector of values of one element type. A single value is kept in place
// (a text longer than 14 bytes in a heap block of its own); of several
// values each lives in a heap cell that the CData owns. A value not yet
// stored leaves its cell empty. Misuse (a wrong element type, an index
// outside the vector, a read of an empty cell) is a programming error: it
// fails an assertion, and where assertions are compiled out the call
// returns false, 0.0 or the empty text without effect.
class CData {
 public:
  enum Type : int { NONE = -1, SHORT = 0, INT = 1, FLOAT = 2, DOUBLE = 3, STRING = 4 };

  CData() noexcept;
  // n values of type t, each 0, 0.0 or the empty text (FLOAT: n empty
  // cells, NONE: no values). A negative n is refused.
  CData(Type t, int n);
  CData(short v);
  CData(int v);
  CData(double v);
  CData(const std::string& v);
  CData(const char* v);
  CData(const std::vector<int>& v);
  CData(const std::vector<short>& v);
  CData(const CData& src);
  // Leaves the source without values, of type NONE.
  CData(CData&& src) noexcept;
  CData& operator=(const CData& src);
  CData& operator=(CData&& src) noexcept;
  virtual ~CData();

  int size() const { return _size; }
  // Empties every cell, then makes n cells; a negative n is refused.
  void size(int n);
  Type type() const { return _type; }
  // Empties every cell (freed by the old type), then sets the type.
  void type(Type t);

  bool get(short& v, int i) const;
  bool get(int& v, int i) const;
  bool get(double& v, int i) const;
  // Reads a DOUBLE value rounded to float.
  bool get(float& v, int i) const;
  bool get(std::string& v, int i) const;
  bool get(std::vector<int>& v) const;
  bool get(std::vector<short>& v) const;

  bool set(short v, int i);
  bool set(int v, int i);
  bool set(double v, int i);
  bool set(const std::string& v, int i);
  bool set(const std::vector<int>& v);
  bool set(const std::vector<short>& v);

  // The value as a real: 1.0 for NONE; a text reads as its leading integer.
  double operator()(int i) const;
  // The value as text: "%d" for integers, "%01.4f" for reals, empty for NONE.
  std::string toString(int i) const;
  // Empties every cell; size and type stay.
  void clear() noexcept;

  bool isValidIndex(int i) const { return i >= 0 && i < _size; }
  bool isValidType(Type t) const { return t == _type; }
  bool isValidData(int i, Type t) const { return isValidIndex(i) && isValidType(t) && filled(i); }

 private:
  // The longest text kept in place; a terminating zero follows it there.
  static constexpr std::size_t kShortText = 14;

  // The one value of a CData of size 1: a number, a short text, or the
  // address and length of a longer text's heap block. Most values hold one
  // element, and every attribute carries one, so this is what keeps an
  // attribute within one small allocation.
  struct Single {
    enum State : unsigned char { kEmpty = 0xFD, kNumber = 0xFE, kLongText = 0xFF };
    unsigned char bytes[15];
    unsigned char state;  // a State, or the length of a short text
  };

  template <class V>
  bool read(V& v, int i, Type t) const;
  bool readText(std::string& v, int i) const;
  void initOne(Type t, const void* p);
  bool copy(int i, Type t, const void* p);
  void copy(const CData& src);
  void steal(CData& src) noexcept;
  void storeCell(int i, const void* p);
  void storeSingle(const void* p);
  // The text in place, or in a new heap block when it is long.
  static Single singleText(std::string_view text);
  bool filled(int i) const { return _size == 1 ? _cells.one.state != Single::kEmpty : _cells.many[i] != nullptr; }
  // Cell i of a value of several; a single value has no cell.
  const void* cell(int i) const { return _cells.many[i]; }
  // Value i of a filled cell: a number of type V, or a text, which is
  // always followed by a zero byte.
  template <class V>
  V numberAt(int i) const;
  std::string_view textAt(int i) const;
  // Makes n cells; every cell must be empty.
  void resizeCells(int n);
  void release() noexcept;

  Type _type;
  int _size;
  union Cells {
    Single one;
    void** many;
  } _cells;
};

// At 32 bytes an attribute's list node is 88 bytes, one 96-byte allocation
// with its value inside; a larger CData would cost every attribute more.
static_assert(sizeof(void*) != 8 || sizeof(CData) == 32, "a CData is a pointer, type, size and 16 bytes in place");

// The index maps, the random subsets and the shared random generator
// belong to this unit as well; each has a file of its own.
#include "indexmap.h"
#include "randominit.h"
#include "randomsubset.h"

#endif
