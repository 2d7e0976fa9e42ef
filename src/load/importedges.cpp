#include "load/importedges.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "load/columnprobe.h"
#include "load/importnodes.h"

namespace torvex {
namespace load {

namespace {

// The columns of edge that every insert sets from the edge itself.
struct CFixedColumns {
  int edgeType;
  std::vector<bool> ends;  // per column: the identifier or an end
};

CFixedColumns fixedColumns(const CColumnProbe& probe) {
  CFixedColumns fixed{probe.column("edgeType"), std::vector<bool>(static_cast<std::size_t>(probe.columns()), false)};
  for (const char* name : {"edgeID", "sourceID", "targetID"}) {
    const int col = probe.column(name);
    if (col >= 0) fixed.ends[static_cast<std::size_t>(col)] = true;
  }
  return fixed;
}

// The part of the edge insert that its properties give: the edge type, and
// for each property that resolves to a further column of edge, the column
// and the value; a column already given takes no second property. The
// properties that name the identifier or an end are kept to be reported.
struct CEdgeColumns {
  std::string edgeType;
  std::string columns;
  std::vector<std::string> values;
  std::vector<std::string> unused;
};

CEdgeColumns edgeColumns(const CColumnProbe& probe, const CFixedColumns& fixed, const CAttributes& properties) {
  CEdgeColumns out;
  // "edgeType" itself wins over another spelling of the column, which
  // otherwise gives the type as the first of them has it.
  bool exactType = false;
  bool spelledType = false;
  std::vector<bool> taken(fixed.ends.size(), false);
  for (const CAttribute& property : properties) {
    const std::string name = property.name();
    const int col = probe.column(name);
    if (name == "edgeType" || (col >= 0 && col == fixed.edgeType)) {
      const bool exact = name == "edgeType";
      if (exact || (!exactType && !spelledType)) out.edgeType = property.data().toString(0);
      exactType = exactType || exact;
      spelledType = spelledType || !exact;
      continue;
    }
    if (col < 0) continue;
    const std::size_t c = static_cast<std::size_t>(col);
    if (fixed.ends[c]) {
      out.unused.push_back(name);
    } else if (!taken[c]) {
      taken[c] = true;
      out.columns += ", " + probe.quotedName(col);
      out.values.push_back(property.data().toString(0));
    }
  }
  return out;
}

// One edge of the file, ready to be decided.
struct CEdge {
  std::string id;
  std::string type;
  const std::string* srcType;
  const std::string* targetType;
  std::vector<std::string> unused;  // properties that name its identifier or an end
  CStatementPipeline::Shape insert;
  std::vector<std::string> values;  // of its insert: the identifier, the ends, the type, ...
  CStatementPipeline::Ticket check;
};

// Edges in stretches of this many: the existence checks of a stretch go to
// the store at once, ahead of the statements of the stretch before it.
const std::size_t kStretch = 4096;

// Decides every edge as a run that sends one statement at a time would: an
// edge exists when its check finds it, or when an edge before it with the
// same identifier was stored after that check was sent, which the merge
// knows, since it sent those inserts itself; an edge type is new when its
// lookup finds no row, after which this run has registered it, once the
// store says its insert stored a row. Where an insert of this run stored
// nothing, the store is asked again in its place.
class CEdgeMerge {
 public:
  explicit CEdgeMerge(CStatementPipeline& pipe)
      : _pipe(pipe),
        _check(pipe.shape({"select edgeID from edge where edgeID=", ""})),
        _typeLookup(pipe.shape({"select * from edgetypes where edgetype=", ""})),
        _typeInsert(
            pipe.shape({"insert into edgetypes (edgetype, sourcenodetype,targetnodetype) values (", ",", ",", ")"})),
        _stretch(0) {}

  void add(CEdge edge) {
    _filling.push_back(std::move(edge));
    if (_filling.size() == kStretch) turn();
  }

  void finish() {
    turn();
    turn();
  }

 private:
  // An insert of this run, from the stretch being decided or the one
  // before, whose check went out before it.
  struct CInsert {
    CStatementPipeline::Ticket ticket;
    std::size_t stretch;
    enum EState { PENDING, STORED, NOT_STORED } state;
  };

  // Sends the checks of the stretch being filled, then decides the one
  // filled before it.
  void turn() {
    if (!_filling.empty()) {
      _pipe.beginLookAhead();
      for (CEdge& edge : _filling) edge.check = _pipe.sendAhead(_check, {edge.id});
      _pipe.endLookAhead();
    }
    forgetOld();
    for (CEdge& edge : _deciding) decide(edge);
    _deciding.swap(_filling);
    _filling.clear();
    ++_stretch;
  }

  void decide(CEdge& edge) {
    // The edge's own line first: escaping its identifier for the lines
    // after it can end the run.
    _pipe.print(_pipe.escape(edge.values[1]) + "\t" + *edge.srcType + "\t" + _pipe.escape(edge.values[2]) + "\t" +
                *edge.targetType + "\n");
    for (const std::string& name : edge.unused)
      _pipe.print("Property " + name + " of edge " + _pipe.escape(edge.id) +
                  " is not stored: the edge's identifier and ends are set by the import\n");
    if (exists(edge)) return;
    if (typeKnown(edge.type)) {
      _pipe.send(_typeLookup, {edge.type});
    } else {
      _knownTypes.insert(edge.type);
      const CResult known = _pipe.answer(_pipe.send(_typeLookup, {edge.type}, true)).result;
      if (PQntuples(known.get()) == 0)
        _typeInserts[edge.type] = _pipe.send(_typeInsert, {edge.type, *edge.srcType, *edge.targetType}, true);
    }
    const CStatementPipeline::Ticket ticket =
        _pipe.sendPassedOver(edge.insert, std::move(edge.values), PGRES_COMMAND_OK);
    const CInsert insert{ticket, _stretch, CInsert::PENDING};
    const auto earlier = _inserts.find(edge.id);
    if (earlier == _inserts.end()) {
      _inserts.emplace(std::move(edge.id), insert);
    } else {
      // Refused, or older than the check of this edge.
      earlier->second = insert;
    }
  }

  // A type that this run found or stored. The answer of its insert is read
  // at the type's next edge: a type whose insert stored no row is still new.
  bool typeKnown(const std::string& type) {
    if (_knownTypes.count(type) == 0) return false;
    const auto inserted = _typeInserts.find(type);
    if (inserted == _typeInserts.end()) return true;
    const bool stored = CStatementPipeline::storedRow(_pipe.answer(inserted->second).result);
    _typeInserts.erase(inserted);
    if (stored) return true;
    _knownTypes.erase(type);
    return false;
  }

  bool exists(const CEdge& edge) {
    const CStatementPipeline::CAnswer checked = _pipe.answer(edge.check);
    if (checked.outcome == CStatementPipeline::OUT_ABANDONED) return checkInPlace(edge);
    if (PQntuples(checked.result.get()) > 0) return true;
    const auto it = _inserts.find(edge.id);
    if (it == _inserts.end() || it->second.stretch + 1 < _stretch) return false;
    settle(it->second);
    // Refused, or dropped without an error: whether the store holds the
    // edge now is the store's to say.
    return it->second.state == CInsert::STORED || checkInPlace(edge);
  }

  // Checked again in its place, after every statement before it.
  bool checkInPlace(const CEdge& edge) {
    return PQntuples(_pipe.answer(_pipe.send(_check, {edge.id}, true)).result.get()) > 0;
  }

  void settle(CInsert& insert) {
    if (insert.state == CInsert::PENDING)
      insert.state = _pipe.stored(insert.ticket) ? CInsert::STORED : CInsert::NOT_STORED;
  }

  // The inserts that every check still to be read was sent after.
  void forgetOld() {
    for (auto it = _inserts.begin(); it != _inserts.end();) {
      if (it->second.stretch + 1 >= _stretch)
        ++it;
      else
        it = _inserts.erase(it);
    }
  }

  CStatementPipeline& _pipe;
  const CStatementPipeline::Shape _check;
  const CStatementPipeline::Shape _typeLookup;
  const CStatementPipeline::Shape _typeInsert;
  std::vector<CEdge> _filling;
  std::vector<CEdge> _deciding;
  std::size_t _stretch;  // of the edges being decided
  std::unordered_map<std::string, CInsert> _inserts;
  std::unordered_set<std::string> _knownTypes;
  std::unordered_map<std::string, CStatementPipeline::Ticket> _typeInserts;  // answers not yet read
};

}  // namespace

void getEdges(CStatementPipeline& pipe, const CNetwork& myNetwork, const CSettledIds& settled) {
  PGconn* conn = pipe.connection();
  // Without the columns of edge no property could reach one: a refused probe
  // ends the run rather than store every edge without them.
  const CColumnProbe probe(conn, pipe.answer(pipe.send(pipe.shape({"select * from edge limit 1"}), {}, true)).result);
  const CFixedColumns fixed = fixedColumns(probe);
  // One insert shape per column list.
  std::unordered_map<std::string, CStatementPipeline::Shape> inserts;
  // The class names of each graph's ends, which its edges point to.
  std::deque<std::string> types;
  CEdgeMerge merge(pipe);

  for (const CGraph& graph : myNetwork.graphs()) {
    const CNodeSet& rowSet = *myNetwork.getNodeSet(graph.rowNodeSet());
    const CNodeSet& colSet = *myNetwork.getNodeSet(graph.colNodeSet());
    types.push_back(EMM2nodeType(rowSet.type()));
    const std::string& srcType = types.back();
    types.push_back(EMM2nodeType(colSet.type()));
    const std::string& targetType = types.back();
    for (index_type r = 0; r < graph.rows(); ++r) {
      const std::string& srcID = settled.id(rowSet, r);
      for (CGraph::const_iterator e = graph.beginEdges(r); e != graph.endEdges(r); ++e) {
        const std::string& targetID = settled.id(colSet, e->alter());
        CEdge edge;
        CEdgeColumns given = edgeColumns(probe, fixed, e->data().attr());
        if (given.edgeType.empty()) given.edgeType = srcType + "2" + targetType;
        edge.id = srcID + "_" + given.edgeType + "_" + targetID;
        edge.unused = std::move(given.unused);
        CStatementPipeline::Shape& insert = inserts[given.columns];
        if (!insert) {
          std::vector<std::string> pieces = {
              "insert into edge (edgeID,sourceID,targetID,edgeType" + given.columns + ") values (", ", ", ", ", ", "};
          for (std::size_t i = 0; i < given.values.size(); ++i) pieces.push_back(", ");
          pieces.push_back(")");
          insert = pipe.shape(pieces);
        }
        edge.insert = insert;
        edge.values = {edge.id, srcID, targetID, given.edgeType};
        for (std::string& value : given.values) edge.values.push_back(std::move(value));
        edge.type = std::move(given.edgeType);
        edge.srcType = &srcType;
        edge.targetType = &targetType;
        merge.add(std::move(edge));
      }
    }
  }
  merge.finish();
}

}  // namespace load
}  // namespace torvex
