// Graph identity, the abstract graph and the sparse graph: a graph relates
// the nodes of a row node set to those of a column node set.
#ifndef KIV_GRAPH_H
#define KIV_GRAPH_H

#include <ostream>
#include <string>

#include "attribute.h"
#include "common.h"
#include "matrix.h"
#include "nodeset.h"

class IGraph {
 public:
  class ID {
   public:
    ID() { init(kiv::MMNONE, std::string()); }
    // Stored unchecked.
    ID(kiv::EMetaMatrix rowType, kiv::EMetaMatrix colType, const std::string& name)
        : _rowType(rowType), _colType(colType), _name(name) {}

    kiv::EMetaMatrix rowType() const { return _rowType; }
    void rowType(kiv::EMetaMatrix t) { _rowType = t; }
    kiv::EMetaMatrix colType() const { return _colType; }
    void colType(kiv::EMetaMatrix t) { _colType = t; }
    std::string& name() { return _name; }
    std::string name() const { return _name; }
    void name(const std::string& s) { _name = s; }

    // "row word x column word"; throws for a class without a word.
    std::string strType() const { return kiv::util::mapType(_rowType) + " x " + kiv::util::mapType(_colType); }
    // strType(), then " : " and the name when there is one.
    std::string toString() const { return _name.empty() ? strType() : strType() + " : " + _name; }

   protected:
    // Row and column class from one class or class pair, then the name.
    void init(kiv::EMetaMatrix emm, const std::string& name) {
      kiv::EMetaMatrix row = emm;
      kiv::EMetaMatrix col = emm;
      kiv::util::mapType(emm, row, col);
      _rowType = row;
      _colType = col;
      _name = name;
    }

   private:
    kiv::EMetaMatrix _rowType;
    kiv::EMetaMatrix _colType;
    std::string _name;
  };

  IGraph() = default;
  IGraph(const IGraph&) = default;
  IGraph(IGraph&&) noexcept = default;
  IGraph& operator=(const IGraph&) = default;
  IGraph& operator=(IGraph&&) noexcept = default;
  virtual ~IGraph() = default;

  ID& id() { return _id; }
  const ID& id() const { return _id; }
  void id(const ID& i) { _id = i; }
  std::string& name() { return _id.name(); }
  std::string name() const { return _id.name(); }
  void name(const std::string& s) { _id.name(s); }
  kiv::EMetaMatrix rowType() const { return _id.rowType(); }
  kiv::EMetaMatrix colType() const { return _id.colType(); }
  bool unimodal() const { return _id.rowType() == _id.colType(); }
  bool bimodal() const { return !unimodal(); }
  // The keys by which a network finds the node sets the graph spans.
  CNodeSet::ID rowNodeSet() const { return CNodeSet::ID(_id.rowType()); }
  CNodeSet::ID colNodeSet() const { return CNodeSet::ID(_id.colType()); }
  const CAttributes& attributes() const { return _attributes; }

  // Matrix files and text dumps; failures are thrown as kiv_exception.
  virtual void load(const std::string& filename, kiv::EFileType ft) = 0;
  virtual void save(const std::string& filename, kiv::EFileType ft) const = 0;
  virtual void dump(std::ostream& out, bool bHeader) const = 0;
  virtual void dumpCSV(std::ostream& out, bool bHeader) const = 0;
  virtual void dumpDL(std::ostream& out, bool bHeader) const = 0;

 private:
  ID _id;
  CAttributes _attributes;
};

// A graph that is its own sparse matrix of payloads T: matrix rows are the
// row nodes, columns the column nodes. U is unused. The file and dump
// members need the matrix-file parsers; they are compiled once, for the
// graph type the system uses, in sparsegraphfiles.cpp.
template <class T, class U>
class CSparseGraphT : public IGraph, public SparseMatrixT<T> {
 public:
  CSparseGraphT() = default;
  CSparseGraphT(const CSparseGraphT&) = default;
  CSparseGraphT(CSparseGraphT&&) noexcept = default;
  CSparseGraphT& operator=(const CSparseGraphT&) = default;
  CSparseGraphT& operator=(CSparseGraphT&&) noexcept = default;
  virtual ~CSparseGraphT() = default;

  // Matrix files, by kind: FT_RAW and FT_CSV read a numeric matrix into
  // this graph's matrix and keep identity, attributes and flags; FT_DL and
  // FT_UCINET replace the graph whole by the file's first matrix, and leave
  // it as it was when the file holds none. Any other kind is an error.
  void load(const std::string& filename, kiv::EFileType ft) override;
  // FT_RAW writes dump(), FT_CSV dumpCSV(), both without header lines,
  // FT_DL dumpDL() with header; FT_UCINET writes the binary pair named
  // after filename. A file that cannot be written is an error.
  void save(const std::string& filename, kiv::EFileType ft) const override;
  // With bHeader, five header lines (type, name, size, attributes, then
  // "Edges  :"); then every cell's weight, 0 without an edge, each
  // followed by a blank (dump) or a comma (dumpCSV), a row per line.
  void dump(std::ostream& out, bool bHeader) const override;
  void dumpCSV(std::ostream& out, bool bHeader) const override;
  // A DL edge list, one line per edge; with bHeader, preceded by the node
  // classes and a DL header.
  void dumpDL(std::ostream& out, bool bHeader) const override;

 private:
  // The header lines when bHeader is true, then the matrix with sep
  // after every cell.
  void dumpMatrix(std::ostream& out, bool bHeader, char sep) const;
};

#endif
