// The sparse, row-wise edge store of a graph: one row per ego, each row a
// vector of entries kept in strictly ascending column order.
#ifndef KIV_MATRIX_H
#define KIV_MATRIX_H

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common.h"

template <class T>
class SparseMatrixT {
 public:
  // The payload lives in a heap cell of the entry's own: an insert in the
  // middle of a row then shifts small entries instead of whole payloads,
  // whose attribute lists would each be touched on the way. A moved-from
  // entry takes only assignment and destruction.
  class Edge {
   public:
    Edge(index_type alter, T x) : _alter(alter), _data(new T(std::move(x))) {}
    Edge(const Edge& other) : _alter(other._alter), _data(new T(*other._data)) {}
    Edge(Edge&&) noexcept = default;
    Edge& operator=(const Edge& other) {
      std::unique_ptr<T> data(new T(*other._data));
      _alter = other._alter;
      _data = std::move(data);
      return *this;
    }
    Edge& operator=(Edge&&) noexcept = default;

    index_type alter() const { return _alter; }
    T& data() { return *_data; }
    const T& data() const { return *_data; }
    // Entries compare by column alone.
    bool operator>=(const Edge& other) const { return _alter >= other._alter; }
    bool operator<=(const Edge& other) const { return _alter <= other._alter; }

   private:
    index_type _alter;
    std::unique_ptr<T> _data;
  };

  class Edges {
   public:
    typedef typename std::vector<Edge>::iterator iterator;
    typedef typename std::vector<Edge>::const_iterator const_iterator;

    iterator begin() { return _cont.begin(); }
    iterator end() { return _cont.end(); }
    const_iterator begin() const { return _cont.begin(); }
    const_iterator end() const { return _cont.end(); }
    void clear() { _cont.clear(); }

    // Stores x at column alter, replacing a stored payload whole. Rows are
    // mostly filled in column order, so a column past the last entry is
    // appended without a search.
    iterator insert(index_type alter, T x) {
      if (_cont.empty() || _cont.back().alter() < alter) {
        _cont.emplace_back(alter, std::move(x));
        return _cont.end() - 1;
      }
      iterator it = lowerBound(_cont.begin(), _cont.end(), alter);
      if (it->alter() == alter) {
        it->data() = std::move(x);
        return it;
      }
      return _cont.emplace(it, alter, std::move(x));
    }

    const_iterator find(index_type alter) const {
      const_iterator it = lowerBound(_cont.begin(), _cont.end(), alter);
      return it != _cont.end() && it->alter() == alter ? it : _cont.end();
    }

   private:
    template <class It>
    static It lowerBound(It first, It last, index_type alter) {
      return std::lower_bound(first, last, alter, [](const Edge& e, index_type a) { return e.alter() < a; });
    }

    std::vector<Edge> _cont;
  };

  typedef typename Edges::iterator iterator;
  typedef typename Edges::const_iterator const_iterator;

  SparseMatrixT() : _cols(0), _bSymmetric(false), _bUpperTri(false), _bDiagonal(true), _bBinary(false) {}

  // Removes every entry and makes the matrix r x c. The dimensions are
  // taken wide, so that one beyond the index bound is refused as it is
  // instead of wrapping into range; so is a negative one. density has no
  // effect.
  void resize(int r, int c, double density = 0.0) {
    (void)density;
    if (r < 0 || c < 0)
      throw kiv_exception("SparseMatrixT::resize() - negative dimension = " + kiv::util::toString(r < 0 ? r : c));
    if (r > kiv::kMaxDimension || c > kiv::kMaxDimension)
      throw kiv_exception("SparseMatrixT::resize() - dimension above " + kiv::util::toString(kiv::kMaxDimension) +
                          " = " + kiv::util::toString(r > kiv::kMaxDimension ? r : c));
    clearEdges();
    if (r != rows() || c != cols()) {
      _edges.resize(static_cast<std::size_t>(r));
      _cols = static_cast<index_type>(c);
    }
  }

  index_type rows() const { return static_cast<index_type>(_edges.size()); }
  index_type cols() const { return _cols; }
  void clearEdges() {
    for (Edges& row : _edges) row.clear();
  }

  // The indices are not checked: callers keep ego below rows() and alter
  // below cols().
  void setEdge(index_type ego, index_type alter, T x) { row(ego).insert(alter, std::move(x)); }
  iterator addEdge(index_type ego, index_type alter, T x) { return row(ego).insert(alter, std::move(x)); }
  bool isEdge(index_type ego, index_type alter, const_iterator& it) const {
    const Edges& r = row(ego);
    it = r.find(alter);
    return it != r.end();
  }
  iterator beginEdges(index_type ego) { return row(ego).begin(); }
  iterator endEdges(index_type ego) { return row(ego).end(); }
  const_iterator beginEdges(index_type ego) const { return row(ego).begin(); }
  const_iterator endEdges(index_type ego) const { return row(ego).end(); }

  // Stored and copied; nothing reads them to decide storage or output.
  void symmetric(bool bSet) { _bSymmetric = bSet; }
  bool symmetric() const { return _bSymmetric; }
  void diagonal(bool bSet) { _bDiagonal = bSet; }
  bool diagonal() const { return _bDiagonal; }

 private:
  Edges& row(index_type ego) { return _edges[static_cast<std::size_t>(ego)]; }
  const Edges& row(index_type ego) const { return _edges[static_cast<std::size_t>(ego)]; }

  std::vector<Edges> _edges;
  index_type _cols;
  bool _bSymmetric;
  bool _bUpperTri;
  bool _bDiagonal;
  bool _bBinary;
};

#endif
