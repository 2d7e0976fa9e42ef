/*
 * Provides shared helpers: conversions of text, numbers and class types, an exception with a
 * message and a stack, and CData, an array of values of one element type. CData keeps a single
 * value in place and two or more as pointers to heap cells, and _size tells which member of _cells
 * is in use. Setters go through copy to storeCell, and readers through numberAt or textAt, which
 * hide the two layouts. Freeing depends on _size and _type, so values are cleared before either
 * changes.
 */
#include "common.h"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kiv {
namespace util {

bool equals(const char* a, const char* b) {
  // A null equals nothing, not even another null.
  if (a == nullptr || b == nullptr) return false;
  std::size_t n = std::strlen(a);
  if (n != std::strlen(b)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // tolower is undefined for negative values other than EOF, hence the casts of char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// strtol and strtod are atol and atof without their undefined behaviour
// on out-of-range input.
int toInt(const std::string& s) {
  if (s.empty()) return 0;
  // Takes the leading integer: "12ab" gives 12 and "ab" gives 0.
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

double toDouble(const std::string& s) {
  if (s.empty()) return 0.0;
  return std::strtod(s.c_str(), nullptr);
}

std::string toString(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  return buf;
}

std::string toString(double d) {
  // One formatting for every value that fits the buffer; a second one only
  // for the few beyond it (the largest doubles have 309 integer digits).
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%01.4f", d);
  // snprintf returns the length the full text needs, without its zero byte, so 63 characters fit
  // and 64 do not.
  if (n < static_cast<int>(sizeof buf)) return std::string(buf, static_cast<std::size_t>(n));
  std::string s(static_cast<std::size_t>(n), '\0');
  // The extra place is for the zero byte, which lands on the string's own terminator.
  std::snprintf(&s[0], s.size() + 1, "%01.4f", d);
  return s;
}

namespace {

struct ClassWord {
  EMetaMatrix mm;
  const char* word;
};

// In the order in which words are matched.
const ClassWord kClassWords[] = {
    {MMP, "agent"},    {MMK, "knowledge"}, {MMR, "resource"}, {MMT, "task"},   {MMO, "organization"},
    {MML, "location"}, {MME, "event"},     {MMACT, "action"}, {MMROL, "role"}, {MMNONE, "none"},
};

}  // namespace

std::string mapType(EMetaMatrix mm) {
  for (const ClassWord& cw : kClassWords)
    if (cw.mm == mm) return cw.word;
  // Pair classes such as MMPK have no word and end here.
  throw kiv_exception("mapType() - cannot map type to a string");
}

EMetaMatrix mapType(const char* word) {
  // Null means no class, while an empty or unknown word is refused below.
  if (word == nullptr) return MMNONE;
  for (const ClassWord& cw : kClassWords)
    if (equals(word, cw.word)) return cw.mm;
  throw kiv_exception(std::string("mapType() - could not map type = ") + word);
}

// Splits a class into those of its rows and columns: MMPT gives MMP and MMT, and a class that is
// no pair gives itself twice, so MMT gives MMT and MMT.
void mapType(EMetaMatrix mm, EMetaMatrix& row, EMetaMatrix& col) {
  EMetaMatrix r = mm;
  EMetaMatrix c = mm;
  switch (mm) {
    case MMPK:
      r = MMP;
      c = MMK;
      break;
    case MMPR:
      r = MMP;
      c = MMR;
      break;
    case MMPT:
      r = MMP;
      c = MMT;
      break;
    case MMKR:
      r = MMK;
      c = MMR;
      break;
    case MMKT:
      r = MMK;
      c = MMT;
      break;
    case MMRT:
      r = MMR;
      c = MMT;
      break;
    default:
      // Relies on the order of the enum: MMALL to MMRT and MMP to MMROL are valid, and values
      // between the two runs are not. A new enumerator has to keep to this.
      if (mm < MMALL || mm > MMROL || (mm > MMRT && mm < MMP)) throw kiv_exception("mapType() - invalid type");
  }
  // Assigned only here, so a refused class leaves the caller's values as they were.
  row = r;
  col = c;
}

// Joins a row and a column class into one. The order counts: MMP with MMK gives MMPK, but MMK with
// MMP is refused.
EMetaMatrix mapType(EMetaMatrix row, EMetaMatrix col) {
  if (row == col) return row;
  if (row == MMP && col == MMK) return MMPK;
  if (row == MMP && col == MMR) return MMPR;
  if (row == MMP && col == MMT) return MMPT;
  if (row == MMK && col == MMR) return MMKR;
  if (row == MMK && col == MMT) return MMKT;
  if (row == MMR && col == MMT) return MMRT;
  if (row == MMP || row == MMK || row == MMR) {
    std::string rowWord = mapType(row);
    std::string colWord = mapType(col);
    throw kiv_exception("mapType() - could not map type = " + rowWord + " x " + colWord);
  }
  // A row of another class stands for the pair alone, so MMT with MMP gives MMT.
  return row;
}

// True for a class whose rows and columns are alike; an invalid class throws in mapType.
bool PureMetaMatrix(EMetaMatrix mm) {
  EMetaMatrix row = mm;
  EMetaMatrix col = mm;
  mapType(mm, row, col);
  return row == col;
}

float narrowWeight(double d) {
  const double max = std::numeric_limits<float>::max();
  // Converting a double beyond float's range is undefined, so both ends are handled before the
  // cast. NaN fails both tests and is cast as it is.
  if (d > max) return std::numeric_limits<float>::infinity();
  if (d < -max) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

const char* skipDigits(const char* p) {
  while (isDigit(*p)) ++p;
  return p;
}

}  // namespace

// Converts the longest decimal number at the start of text, after white space, and ignores the
// rest: " -1.5e2kg" gives -150. Text without a digit gives 0, and a value beyond float's range
// gives the largest finite float of its sign, not an infinity.
float decimalWeight(const std::string& text) {
  const char* p = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* const start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* const whole = p;
  p = skipDigits(p);
  bool digits = p != whole;
  if (*p == '.') {
    const char* const fraction = p + 1;
    p = skipDigits(fraction);
    // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
    digits = digits || p != fraction;
  }
  if (!digits) return 0.0f;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    // An e without digits behind it is not part of the number, so "1e" and "1e+" both give 1.
    if (isDigit(*exponent)) p = skipDigits(exponent);
  }
  // strtod reads the decimal prefix alone, so none of its other forms
  // (hexadecimal, infinities, NaN) can come in.
  const double d = std::strtod(std::string(start, p).c_str(), nullptr);
  const double max = std::numeric_limits<float>::max();
  return narrowWeight(d > max ? max : d < -max ? -max : d);
}

}  // namespace util
}  // namespace kiv

kiv_exception::kiv_exception(const std::string& sWhat) noexcept : _sWhat(sWhat) {}

kiv_exception::~kiv_exception() noexcept {}

const char* kiv_exception::what() const noexcept { return _sWhat.c_str(); }

void kiv_exception::what(const std::string& sWhat) noexcept { _sWhat = sWhat; }

// The newest entry goes to the front.
void kiv_exception::pushStack(const std::string& s) { _stack.push_front(s); }

// ---------------------------------------------------------------- CData

// A misuse check: fails the assertion, and still refuses the call where
// assertions are compiled out.
#define CDATA_REQUIRE(cond, result) \
  do {                              \
    assert(cond);                   \
    if (!(cond)) return result;     \
  } while (0)

namespace {

// t must be the type the cell was allocated with, as it picks the delete; a null cell is fine.
void freeCell(CData::Type t, void* p) noexcept {
  switch (t) {
    case CData::SHORT: delete static_cast<short*>(p); break;
    case CData::INT: delete static_cast<int*>(p); break;
    case CData::FLOAT: delete static_cast<float*>(p); break;
    case CData::DOUBLE: delete static_cast<double*>(p); break;
    case CData::STRING: delete static_cast<std::string*>(p); break;
    default: break;  // no other type ever fills a cell
  }
}

void refuseNegative(const char* function, int n) {
  if (n < 0) throw kiv_exception(std::string(function) + "() - negative size = " + kiv::util::toString(n));
}

// A long text in place: its block's address in the first 8 bytes, its
// length in the next 7, low byte first.
const std::size_t kLengthBytes = 7;

// Packs address and length into plain bytes: a length of 300, 0x012C, is kept as 0x2C, 0x01 and
// five zero bytes. longTextBlock and longTextLength undo this and must keep to the same layout.
void putLongText(unsigned char* bytes, const char* block, std::size_t length) {
  std::memcpy(bytes, &block, sizeof block);
  for (std::size_t k = 0; k < kLengthBytes; ++k)
    bytes[sizeof block + k] = static_cast<unsigned char>(length >> (8 * k));
}

const char* longTextBlock(const unsigned char* bytes) {
  const char* block = nullptr;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

std::size_t longTextLength(const unsigned char* bytes) {
  std::size_t length = 0;
  for (std::size_t k = 0; k < kLengthBytes; ++k)
    length |= static_cast<std::size_t>(bytes[sizeof(char*) + k]) << (8 * k);
  return length;
}

}  // namespace

CData::CData() noexcept : _type(NONE), _size(0) { _cells.many = nullptr; }

// Makes n zero or empty-text values of type t. As the default constructor has already completed,
// the destructor runs if an allocation below throws, and frees the cells made so far.
CData::CData(Type t, int n) : CData() {
  refuseNegative("CData", n);
  // Without a type there are no values, so n is dropped and the size stays 0.
  if (t == NONE) return;
  resizeCells(n);
  _type = t;
  const short s = 0;
  const int k = 0;
  const double d = 0.0;
  const std::string text;
  const void* zero = nullptr;
  // zero points at a local of the matching type; storeCell copies the value, so no cell refers to
  // the local afterwards.
  switch (t) {
    case SHORT: zero = &s; break;
    case INT: zero = &k; break;
    case DOUBLE: zero = &d; break;
    case STRING: zero = &text; break;
    default: return;  // FLOAT: cells stay empty
  }
  for (int i = 0; i < n; ++i) storeCell(i, zero);
}

// Meant for a freshly built object: nothing is cleared first. Size and type are set before copy,
// which checks the index and type against them.
void CData::initOne(Type t, const void* p) {
  resizeCells(1);
  _type = t;
  copy(0, t, p);
}

CData::CData(short v) : CData() { initOne(SHORT, &v); }
CData::CData(int v) : CData() { initOne(INT, &v); }
CData::CData(double v) : CData() { initOne(DOUBLE, &v); }
CData::CData(const std::string& v) : CData() { initOne(STRING, &v); }

CData::CData(const char* v) : CData() {
  // Building a std::string from null is undefined, so it is refused first.
  if (v == nullptr) throw kiv_exception("CData() - NULL text passed in");
  const std::string text(v);
  initOne(STRING, &text);
}

CData::CData(const std::vector<int>& v) : CData() {
  resizeCells(static_cast<int>(v.size()));
  // set neither resizes nor changes the type, so both must match the vector before the call.
  _type = INT;
  set(v);
}

CData::CData(const std::vector<short>& v) : CData() {
  resizeCells(static_cast<int>(v.size()));
  _type = SHORT;
  set(v);
}

CData::CData(const CData& src) : CData() { copy(src); }

CData::CData(CData&& src) noexcept : CData() { steal(src); }

// Takes over the values of src, which is left without values.
void CData::steal(CData& src) noexcept {
  // Overwrites the members without freeing anything, so the object must hold no values at this
  // point.
  _type = src._type;
  _size = src._size;
  _cells = src._cells;
  src._type = NONE;
  src._size = 0;
  src._cells.many = nullptr;
}

CData& CData::operator=(const CData& src) {
  copy(src);
  return *this;
}

CData& CData::operator=(CData&& src) noexcept {
  // On a self-move release would destroy the very values to be kept.
  if (&src != this) {
    release();
    steal(src);
  }
  return *this;
}

CData::~CData() { release(); }

void CData::release() noexcept {
  // clear goes first, because it needs _size and the pointer array to reach the cells.
  clear();
  if (_size > 1) delete[] _cells.many;
  _size = 0;
  _cells.many = nullptr;
}

// Changes the layout for n values and leaves every cell empty if n differs. It frees the pointer
// array but not the values, so callers clear first.
void CData::resizeCells(int n) {
  if (n == _size) return;
  // Allocated before the old array goes, so a throw leaves the object usable. The parentheses make
  // all pointers null, which marks the cells empty.
  void** many = n > 1 ? new void*[static_cast<std::size_t>(n)]() : nullptr;
  if (_size > 1) delete[] _cells.many;
  if (n > 1) {
    _cells.many = many;
  } else if (n == 1) {
    _cells.one = Single();
    // State 0 is that of an empty text, so a cell without a value has to be marked on its own.
    _cells.one.state = Single::kEmpty;
  } else {
    _cells.many = nullptr;
  }
  _size = n;
}

void CData::size(int n) {
  // Tested before clear, so a refused size costs no values.
  refuseNegative("CData::size", n);
  clear();
  resizeCells(n);
}

void CData::type(Type t) {
  // Must run while _type is still the old one, which freeCell needs to delete the cells.
  clear();
  _type = t;
}

// Empties the cells but keeps their number and type.
void CData::clear() noexcept {
  if (_size == 1) {
    // Of the values kept in place only a long text owns memory.
    if (_cells.one.state == Single::kLongText) delete[] longTextBlock(_cells.one.bytes);
    _cells.one.state = Single::kEmpty;
    return;
  }
  for (int i = 0; i < _size; ++i) {
    freeCell(_type, _cells.many[i]);
    _cells.many[i] = nullptr;
  }
}

// Builds an in-place text. Up to kShortText bytes fit into the cell and state is their count, so
// "abc" gives state 3; a longer one gets a heap block that belongs to the cell the result is put
// in. Both end in a zero byte, which operator() relies on.
CData::Single CData::singleText(std::string_view text) {
  Single one{};
  if (text.size() <= kShortText) {
    std::memcpy(one.bytes, text.data(), text.size());
    one.bytes[text.size()] = 0;
    one.state = static_cast<unsigned char>(text.size());
    return one;
  }
  char* block = new char[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = 0;
  putLongText(one.bytes, block, text.size());
  one.state = Single::kLongText;
  return one;
}

// Stores the value at p, of the element type, in place of the single one.
void CData::storeSingle(const void* p) {
  Single fresh{};
  fresh.state = Single::kNumber;
  switch (_type) {
    case SHORT: std::memcpy(fresh.bytes, p, sizeof(short)); break;
    case INT: std::memcpy(fresh.bytes, p, sizeof(int)); break;
    case DOUBLE: std::memcpy(fresh.bytes, p, sizeof(double)); break;
    case STRING: fresh = singleText(*static_cast<const std::string*>(p)); break;
    default: return;  // FLOAT values are never stored
  }
  // The old value goes only after the new one is complete, so a failed allocation leaves it in
  // place.
  clear();
  _cells.one = fresh;
}

// Stores the value at p, of the element type, as value i.
void CData::storeCell(int i, const void* p) {
  if (_size == 1) {
    storeSingle(p);
    return;
  }
  void* fresh = nullptr;
  switch (_type) {
    case SHORT: fresh = new short(*static_cast<const short*>(p)); break;
    case INT: fresh = new int(*static_cast<const int*>(p)); break;
    case DOUBLE: fresh = new double(*static_cast<const double*>(p)); break;
    case STRING: fresh = new std::string(*static_cast<const std::string*>(p)); break;
    default: return;  // FLOAT values are never stored
  }
  // As in storeSingle, the new value exists before the old is freed.
  freeCell(_type, _cells.many[i]);
  _cells.many[i] = fresh;
}

bool CData::copy(int i, Type t, const void* p) {
  // No conversion takes place: a value of another type than the element type is refused.
  CDATA_REQUIRE(isValidIndex(i) && isValidType(t), false);
  storeCell(i, p);
  return true;
}

void CData::copy(const CData& src) {
  // Copying onto itself would clear the source.
  if (&src == this) return;
  // Needs the old size and type, so it precedes their change. An allocation that throws later
  // finds the old values gone.
  clear();
  resizeCells(src._size);
  _type = src._type;
  if (_size == 1) {
    // Numbers, short texts and the empty state are copied byte by byte. A long text needs a block
    // of its own, or two objects would delete the same one.
    _cells.one = src._cells.one.state == Single::kLongText ? singleText(src.textAt(0)) : src._cells.one;
    return;
  }
  for (int i = 0; i < _size; ++i) {
    // An empty source cell stays empty in the copy.
    if (src._cells.many[i] != nullptr) storeCell(i, src._cells.many[i]);
  }
}

template <class V>
V CData::numberAt(int i) const {
  // The cell must be filled and V must be the element type; callers check this, as nothing is
  // tested here.
  if (_size != 1) return *static_cast<const V*>(cell(i));
  V v;
  // The bytes are no object of type V, so the value is copied out and not read through a cast
  // pointer.
  std::memcpy(&v, _cells.one.bytes, sizeof v);
  return v;
}

// Gives a view into the cell without copying; it is valid only until the value is changed or
// freed.
std::string_view CData::textAt(int i) const {
  if (_size != 1) return *static_cast<const std::string*>(cell(i));
  const Single& one = _cells.one;
  if (one.state == Single::kLongText) return std::string_view(longTextBlock(one.bytes), longTextLength(one.bytes));
  return std::string_view(reinterpret_cast<const char*>(one.bytes), one.state);
}

template <class V>
bool CData::read(V& v, int i, Type t) const {
  // On refusal v keeps its value.
  CDATA_REQUIRE(isValidData(i, t), false);
  v = numberAt<V>(i);
  return true;
}

bool CData::readText(std::string& v, int i) const {
  CDATA_REQUIRE(isValidData(i, STRING), false);
  v.assign(textAt(i));
  return true;
}

bool CData::get(short& v, int i) const { return read(v, i, SHORT); }
bool CData::get(int& v, int i) const { return read(v, i, INT); }
bool CData::get(double& v, int i) const { return read(v, i, DOUBLE); }
bool CData::get(std::string& v, int i) const { return readText(v, i); }

bool CData::get(float& v, int i) const {
  double d = 0.0;
  // Only DOUBLE values can be read as float. One beyond float's range arrives as an infinity.
  if (!read(d, i, DOUBLE)) return false;
  v = kiv::util::narrowWeight(d);
  return true;
}

namespace {

// Every value through the single get, in order.
template <class V>
bool getEach(const CData& d, CData::Type t, std::vector<V>& v) {
  CDATA_REQUIRE(d.isValidType(t), false);
  // v is resized before the cells are read, so a false result can leave it partly filled.
  v.resize(static_cast<std::size_t>(d.size()));
  for (int i = 0; i < d.size(); ++i)
    if (!d.get(v[static_cast<std::size_t>(i)], i)) return false;
  return true;
}

// Every element through the single set; the lengths must agree.
template <class V>
bool setEach(CData& d, CData::Type t, const std::vector<V>& v) {
  // d is not adapted to v: size and type must have been set beforehand.
  CDATA_REQUIRE(d.isValidType(t) && static_cast<std::size_t>(d.size()) == v.size(), false);
  for (int i = 0; i < d.size(); ++i)
    if (!d.set(v[static_cast<std::size_t>(i)], i)) return false;
  return true;
}

}  // namespace

bool CData::get(std::vector<int>& v) const { return getEach(*this, INT, v); }
bool CData::get(std::vector<short>& v) const { return getEach(*this, SHORT, v); }

bool CData::set(short v, int i) { return copy(i, SHORT, &v); }
bool CData::set(int v, int i) { return copy(i, INT, &v); }
bool CData::set(double v, int i) { return copy(i, DOUBLE, &v); }
bool CData::set(const std::string& v, int i) { return copy(i, STRING, &v); }

bool CData::set(const std::vector<int>& v) { return setEach(*this, INT, v); }
bool CData::set(const std::vector<short>& v) { return setEach(*this, SHORT, v); }

double CData::operator()(int i) const {
  // An object without a type counts as 1.0 at any index, so this comes before the index check.
  if (_type == NONE) return 1.0;
  CDATA_REQUIRE(isValidIndex(i), 0.0);
  if (_type == DOUBLE) {
    double d = 0.0;
    return get(d, i) ? d : 0.0;
  }
  // Reading an empty cell is misuse, whatever the type.
  CDATA_REQUIRE(filled(i), 0.0);
  // Numbers are widened to double, and a text counts as its leading integer, so "2.9" gives 2.
  switch (_type) {
    case SHORT: return numberAt<short>(i);
    case INT: return numberAt<int>(i);
    case FLOAT: return numberAt<float>(i);
    // The text is followed by a zero byte wherever it is kept.
    case STRING: return static_cast<double>(std::strtol(textAt(i).data(), nullptr, 10));
    default: return 0.0;
  }
}

std::string CData::toString(int i) const {
  // No type is not misuse here and gives an empty text without an assertion.
  if (_type == NONE) return std::string();
  CDATA_REQUIRE(isValidIndex(i), std::string());
  CDATA_REQUIRE(filled(i), std::string());
  switch (_type) {
    case SHORT: return kiv::util::toString(static_cast<int>(numberAt<short>(i)));
    case INT: return kiv::util::toString(numberAt<int>(i));
    case FLOAT: return kiv::util::toString(static_cast<double>(numberAt<float>(i)));
    // Doubles come out with four decimals, so 0.5 gives "0.5000".
    case DOUBLE: return kiv::util::toString(numberAt<double>(i));
    case STRING: return std::string(textAt(i));
    default: return std::string();
  }
}
