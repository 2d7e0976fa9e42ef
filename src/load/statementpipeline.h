// The importer's statements on their way to the store and back. They travel
// in libpq's pipeline mode, each shape prepared once and its values sent as
// parameters, and the sender waits only where the caller asks for an answer.
// What the store makes of each statement is settled in the order sent, with
// the outcome and the output of a run that sends one statement at a time:
// - a statement whose failure ends the run is reported after everything
//   sent before it has been settled, and nothing after it is printed;
// - a statement passed over runs in a savepoint of its own; when the store
//   refuses its row, what the store skipped after it is sent again once the
//   savepoint has been rolled back, and the refusal is reported with the
//   statement's literal text; any other failure of it ends the run;
// - text to print waits until everything sent before it has been settled,
//   and so does a failure that ends the run without a statement of its own;
// - a store lost on the way ends the run at the first statement, in the
//   order the caller sent them, that got no answer, once the answers that
//   came before are settled and what was printed before it is out.
// A shape that the store will not prepare is sent as literal text instead,
// and so is a statement one of whose values the store refused as a
// parameter before running it, whose report would otherwise differ.
#ifndef TORVEX_STATEMENTPIPELINE_H
#define TORVEX_STATEMENTPIPELINE_H

#include <libpq-fe.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/statement.h"
#include "load/statementshape.h"

namespace torvex {
namespace load {

// What the sender has done in this process so far, for the benchmarks.
struct CPipelineTally {
  std::uint64_t statements = 0;  // sent to the store, prepares and resends included
  std::uint64_t waits = 0;       // times the sender waited for an answer
};

class CStatementPipeline {
 public:
  typedef std::uint64_t Ticket;
  struct CPrepared;
  typedef const CPrepared* Shape;

  enum EOutcome { OUT_DONE, OUT_REFUSED, OUT_ABANDONED };
  struct CAnswer {
    EOutcome outcome;
    CResult result;  // missing unless OUT_DONE
  };

  // The connection stays in pipeline mode until finish or destruction.
  explicit CStatementPipeline(PGconn* conn);
  ~CStatementPipeline();
  CStatementPipeline(const CStatementPipeline&) = delete;
  CStatementPipeline& operator=(const CStatementPipeline&) = delete;

  // The shape of these pieces (see CStatementShape), made once per pipeline.
  Shape shape(const std::vector<std::string>& pieces);

  // A statement whose failure ends the run. `keep` keeps its answer for
  // answer().
  Ticket send(Shape shape, std::vector<std::string> values, bool keep = false);
  // A statement in a savepoint of its own: a refusal of its row (a data
  // exception, an integrity constraint, a check option, or one raised by a
  // trigger or function) is reported, undone and counted, and the run goes
  // on; any other failure, such as a lock timeout, a missing right or a full
  // disk, ends the run as for send.
  Ticket sendPassedOver(Shape shape, std::vector<std::string> values, ExecStatusType expected, bool keep = false);

  // Read-only statements sent ahead of statements that precede them. Should
  // one fail, it and the rest of the look-ahead are undone and abandoned:
  // the caller sends each again where it belongs.
  void beginLookAhead();
  Ticket sendAhead(Shape shape, std::vector<std::string> values);
  void endLookAhead();

  // A statement whose failure ends the run and which must give a value:
  // the text of the first column of its first row. A statement that gives
  // no row, or a NULL there, is reported and ends the run.
  std::string sendForValue(Shape shape, std::vector<std::string> values);

  // Text for standard output.
  void print(std::string text);

  // Ends the run with the failure text once everything sent has been
  // settled and what it printed is out; an earlier statement that fails
  // ends it first.
  [[noreturn]] void endRun(const std::string& text);
  // The value escaped as escapeLiteral does; one that cannot be escaped ends
  // the run through endRun.
  std::string escape(const std::string& value);

  // The statement as text, with its values as quoted literals.
  std::string literal(Shape shape, const std::vector<std::string>& values) const;
  PGconn* connection() const { return _pConn; }

  // Waits until the kept statement is settled; its answer, given once.
  CAnswer answer(Ticket ticket);
  // Waits until the statement passed over is settled: whether the store
  // says it stored a row, which it did not when it refused the statement,
  // nor when its command row count is zero (as when a trigger dropped the
  // row). Nothing needs to be kept for this.
  bool stored(Ticket ticket);

  // Settles everything, prints what is held and leaves pipeline mode.
  void finish();

  // Statements refused and passed over so far.
  std::size_t refused() const { return _refused; }

  static CPipelineTally tally();

  // Whether the store's command row count of the answer says that the
  // statement wrote a row.
  static bool storedRow(const CResult& result);

 private:
  enum EEntry { ENTRY_OUTPUT, ENTRY_PLAIN, ENTRY_PASSED_OVER, ENTRY_AHEAD, ENTRY_PREPARE, ENTRY_OPEN, ENTRY_RELEASE };
  struct CEntry {
    EEntry kind;
    Ticket ticket;
    const CPrepared* shape;  // null for output and for literal text
    std::vector<std::string> values;
    std::string text;  // output, or a statement's literal text
    ExecStatusType expected;
    bool keep;
    bool sent;
  };

  Ticket enqueue(EEntry kind, const CPrepared* shape, std::vector<std::string> values, std::string text,
                 ExecStatusType expected, bool keep);
  Ticket enqueueStatement(EEntry kind, Shape shape, std::vector<std::string> values, ExecStatusType expected,
                          bool keep);
  void prepareIfNew(Shape shape);
  void transmit(CEntry& entry);
  void transmitSync();
  // Looks at what the store has answered, once enough has been sent since
  // the last look; only between groups of entries, which recovery treats
  // as whole.
  void serviceNow();
  void service();
  // Waits until the store has answered, or with `room` until more can be
  // sent.
  void awaitSocket(bool room);
  // Sends what libpq holds where there is room and reads what the store
  // sent, in one read at most.
  void takeIn();
  PGresult* readResult(bool wait);
  void processArrived();
  void handle(CResult result);
  void settleFront(EOutcome outcome, CResult result);
  void printHeld();
  bool settled(Ticket ticket) const;
  void settle(Ticket ticket);
  std::string literalText(const CEntry& entry) const;

  void discardInFlight();
  void dropRelease();
  // Whether the store is gone, or ends the session with this answer.
  bool lost(const CResult& result) const;
  [[noreturn]] void failUnsent(const std::string& text);
  CResult runNow(const std::string& text);
  void runRecovery(const std::string& text);
  void resendUnsent();
  void recoverPassedOver(CResult failure);
  void recoverAhead();
  void recoverPrepare();
  [[noreturn]] void fail(CResult failure);
  // The store is gone: the run ends at the first statement, in the caller's
  // order, that is not settled, with the failure's text or else the
  // connection's.
  [[noreturn]] void failConnection(CResult failure = CResult());
  void leavePipeline();

  PGconn* _pConn;
  std::unordered_map<std::string, std::unique_ptr<CPrepared>> _shapes;
  Shape _passedOverOpen;
  Shape _passedOverRelease;
  Shape _aheadOpen;
  Shape _aheadRelease;
  std::deque<CEntry> _queue;   // not yet settled, in the order sent
  std::deque<bool> _inFlight;  // sent and not yet answered; true for a sync
  bool _bDelivered;            // the first in flight has given its result
  bool _bAhead;                // a look-ahead is open
  bool _bAheadAbandoned;       // ... and was abandoned
  bool _bOn;                   // in pipeline mode
  Ticket _next;
  std::size_t _sinceService;
  std::size_t _refused;
  std::unordered_map<Ticket, CAnswer> _answers;
  std::vector<Ticket> _unstoredTickets;  // passed over and not stored, in the order sent
  std::vector<const char*> _params;      // of the statement being sent
};

}  // namespace load
}  // namespace torvex

#endif
