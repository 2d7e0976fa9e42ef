// The file and dump members of the sparse graph, instantiated for CGraph.
#include <fstream>
#include <utility>

#include "graph.h"
#include "graphparse.h"
#include "netxml2.h"

// The raw parser fills this graph directly, whereas the DL and UCINET parsers collect graphs of
// their own, of which the first is taken.
template <class T, class U>
void CSparseGraphT<T, U>::load(const std::string& filename, kiv::EFileType ft) {
  switch (ft) {
    case kiv::FT_RAW:
    case kiv::FT_CSV: {
      CGraphParserRaw<CSparseGraphT> parser;
      parser.read(filename, *this);
      return;
    }
    case kiv::FT_DL: {
      // The first graph is moved out of the parser: a copy would hold the
      // graph twice at the peak of the load.
      CGraphParserDL<CSparseGraphT> parser;
      parser.read(filename, IGraph::ID());
      // A file that yields no graph leaves this one unchanged, without an error.
      if (!parser.graphs().empty()) *this = std::move(parser.graphs().front());
      return;
    }
    case kiv::FT_UCINET: {
      CGraphParserUcinet<CSparseGraphT> parser;
      parser.read(filename, IGraph::ID());
      if (!parser.graphs().empty()) *this = std::move(parser.graphs().front());
      return;
    }
    default: throw kiv_exception("CSparseGraphT::load() - invalid file type");
  }
}

template <class T, class U>
void CSparseGraphT<T, U>::save(const std::string& filename, kiv::EFileType ft) const {
  switch (ft) {
    case kiv::FT_RAW:
    case kiv::FT_CSV:
    case kiv::FT_DL: {
      // Truncation happens on opening, so the former content is gone even if a dump throws later.
      std::ofstream out(filename.c_str(), std::ios::out | std::ios::trunc);
      if (!out.is_open()) throw kiv_exception("CSparseGraphT::save() - could not open for writing file = " + filename);
      // Virtual calls: a derived graph's dumps are what it saves.
      if (ft == kiv::FT_RAW)
        dump(out, false);
      else if (ft == kiv::FT_CSV)
        dumpCSV(out, false);
      else
        dumpDL(out, true);
      // Closing flushes what the stream still buffers, so the check of fail() must follow it to
      // catch a write error that shows up only then, such as a full disk.
      out.close();
      if (out.fail()) throw kiv_exception("CSparseGraphT::save() - could not write file = " + filename);
      return;
    }
    case kiv::FT_UCINET: {
      // This parser is given the file name rather than a stream, so the stream checks above don't
      // apply to it.
      CGraphParserUcinet<CSparseGraphT> parser;
      parser.write(filename, *this);
      return;
    }
    default: throw kiv_exception("CSparseGraphT::save() - invalid file type");
  }
}

// The class words may throw; what was written before stays written.
template <class T, class U>
void CSparseGraphT<T, U>::dumpMatrix(std::ostream& out, bool bHeader, char sep) const {
  // The header is for readers of a dump; save() turns it off for RAW and CSV, so those files hold
  // the matrix alone.
  if (bHeader) {
    out << "Type   : ";
    out << id().strType() << std::endl;
    out << "Name   : " << name() << std::endl;
    out << "Dim    : " << this->rows() << " x " << this->cols() << std::endl;
    out << "Attribs: ";
    attributes().dump(out);
    out << std::endl;
    out << "Edges  :" << std::endl;
  }
  CGraphParserRaw<CSparseGraphT> parser;
  // The separator has to be set before write(); it is the only difference between dump() and
  // dumpCSV().
  parser.sep(sep);
  parser.write(out, *this);
}

template <class T, class U>
void CSparseGraphT<T, U>::dump(std::ostream& out, bool bHeader) const {
  dumpMatrix(out, bHeader, ' ');
}

template <class T, class U>
void CSparseGraphT<T, U>::dumpCSV(std::ostream& out, bool bHeader) const {
  dumpMatrix(out, bHeader, ',');
}

template <class T, class U>
void CSparseGraphT<T, U>::dumpDL(std::ostream& out, bool bHeader) const {
  typedef CGraphParserDL<CSparseGraphT> Parser;
  typename Parser::Header hdr;
  // Must name the same format as the write() call below, or the header would announce a layout the
  // data doesn't have.
  hdr.format = Parser::eEdgeList2;
  hdr.nr = this->rows();
  hdr.nc = this->cols();
  hdr.nm = 1;
  hdr.diagonalAbsent = false;
  hdr.rowNodesType = rowType();
  hdr.colNodesType = colType();
  Parser parser;
  if (bHeader) {
    // The extended header goes out before the plain one, and both describe the same hdr. Without
    // bHeader just the edges are written.
    parser.writeExtendedHeader(hdr, out);
    parser.writeHeader(hdr, out);
  }
  parser.write(*this, Parser::eEdgeList2, out);
}

// The member templates are defined in a source file, so other code links against this
// instantiation; another pair of edge types would need its own line here.
template class CSparseGraphT<CAttrEdge, CAttrEdge>;
