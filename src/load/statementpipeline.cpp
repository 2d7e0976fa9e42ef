#include "load/statementpipeline.h"

#include <poll.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include "common/runexit.h"

namespace torvex {
namespace load {

struct CStatementPipeline::CPrepared {
  enum EState { STATE_NEW, STATE_PREPARING, STATE_READY, STATE_LITERAL };

  CPrepared(std::vector<std::string> pieces, std::string preparedName)
      : shape(std::move(pieces)), name(std::move(preparedName)), state(STATE_NEW) {}

  CStatementShape shape;
  std::string name;
  EState state;
};

namespace {

CPipelineTally tallied;

// Statements sent between two looks at what the store has answered, so
// that neither side's buffers grow without bound.
const std::size_t kServiceEvery = 64;

const char* const kPrepareOpen = "SAVEPOINT torvex_prepare";
const char* const kPrepareRollback = "ROLLBACK TO SAVEPOINT torvex_prepare";
const char* const kPrepareRelease = "RELEASE SAVEPOINT torvex_prepare";
const char* const kPassedOverOpen = "SAVEPOINT torvex_passed_over";
const char* const kPassedOverRollback = "ROLLBACK TO SAVEPOINT torvex_passed_over";
const char* const kPassedOverRelease = "RELEASE SAVEPOINT torvex_passed_over";
const char* const kAheadOpen = "SAVEPOINT torvex_look_ahead";
const char* const kAheadRollback = "ROLLBACK TO SAVEPOINT torvex_look_ahead";
const char* const kAheadRelease = "RELEASE SAVEPOINT torvex_look_ahead";

bool succeeded(const CResult& result) {
  return result.hasStatus(PGRES_COMMAND_OK) || result.hasStatus(PGRES_TUPLES_OK);
}

std::string field(const CResult& result, int code) {
  const char* value = result.get() ? PQresultErrorField(result.get(), code) : nullptr;
  return value ? value : "";
}

// The store refused the row itself: its data, a constraint on it, a view's
// check option, or a trigger or function that raised. Anything else (the
// store's resources, a cancel or timeout, a lock, a right, the connection,
// an internal error) says nothing of the row, and passing it over would
// commit an import that the store cut short.
bool refusedRow(const CResult& result) {
  const std::string state = field(result, PG_DIAG_SQLSTATE);
  if (state.size() != 5) return false;
  const std::string kind = state.substr(0, 2);
  return kind == "22" || kind == "23" || kind == "44" || kind == "P0";
}

// The store ends the session after such an error, whatever the statement.
bool endedSession(const CResult& result) {
  const std::string severity = field(result, PG_DIAG_SEVERITY_NONLOCALIZED);
  return severity == "FATAL" || severity == "PANIC";
}

// A value refused as its statement's parameter was bound, before the
// statement ran: the store says which parameter.
bool refusedParameter(const CResult& result) {
  return field(result, PG_DIAG_CONTEXT).find("portal parameter $") != std::string::npos;
}

// The same error, told apart from another by all but where in the text
// it was found.
bool sameError(const CResult& a, const CResult& b) {
  for (int code : {PG_DIAG_SQLSTATE, PG_DIAG_MESSAGE_PRIMARY, PG_DIAG_MESSAGE_DETAIL, PG_DIAG_MESSAGE_HINT})
    if (field(a, code) != field(b, code)) return false;
  return true;
}

}  // namespace

CStatementPipeline::CStatementPipeline(PGconn* conn)
    : _pConn(conn),
      _passedOverOpen(nullptr),
      _passedOverRelease(nullptr),
      _aheadOpen(nullptr),
      _aheadRelease(nullptr),
      _bDelivered(false),
      _bAhead(false),
      _bAheadAbandoned(false),
      _bOn(false),
      _next(0),
      _sinceService(0),
      _refused(0) {
  // Inside a transaction block the store refuses everything after a failed
  // statement until it is rolled back, which is what makes sending again
  // exact; outside one, later statements would run.
  if (PQtransactionStatus(_pConn) != PQTRANS_INTRANS)
    failRun("Statements are sent ahead of their answers only inside a transaction\n");
  if (PQsetnonblocking(_pConn, 1) != 0 || PQenterPipelineMode(_pConn) != 1)
    failRun(std::string("Could not send statements ahead of their answers: ") + PQerrorMessage(_pConn));
  _bOn = true;
  _passedOverOpen = shape({kPassedOverOpen});
  _passedOverRelease = shape({kPassedOverRelease});
  _aheadOpen = shape({kAheadOpen});
  _aheadRelease = shape({kAheadRelease});
  // Ready before any group that they enclose.
  for (Shape own : {_passedOverOpen, _passedOverRelease, _aheadOpen, _aheadRelease}) prepareIfNew(own);
}

CStatementPipeline::~CStatementPipeline() { leavePipeline(); }

CStatementPipeline::Shape CStatementPipeline::shape(const std::vector<std::string>& pieces) {
  // Prepared names are unique in the process, so that two pipelines on one
  // connection cannot meet.
  static std::uint64_t made = 0;
  std::unique_ptr<CPrepared>& slot = _shapes[CStatementShape::key(pieces)];
  if (!slot) slot.reset(new CPrepared(pieces, "torvex_" + std::to_string(++made)));
  return slot.get();
}

CStatementPipeline::Ticket CStatementPipeline::send(Shape shape, std::vector<std::string> values, bool keep) {
  const Ticket ticket = enqueueStatement(ENTRY_PLAIN, shape, std::move(values), PGRES_COMMAND_OK, keep);
  serviceNow();
  return ticket;
}

CStatementPipeline::Ticket CStatementPipeline::sendPassedOver(Shape shape, std::vector<std::string> values,
                                                              ExecStatusType expected, bool keep) {
  // Prepared first, so that the savepoint holds the statement alone.
  prepareIfNew(shape);
  enqueueStatement(ENTRY_OPEN, _passedOverOpen, {}, PGRES_COMMAND_OK, false);
  const Ticket ticket = enqueueStatement(ENTRY_PASSED_OVER, shape, std::move(values), expected, keep);
  enqueueStatement(ENTRY_RELEASE, _passedOverRelease, {}, PGRES_COMMAND_OK, false);
  serviceNow();
  return ticket;
}

void CStatementPipeline::beginLookAhead() {
  assert(!_bAhead);
  _bAhead = true;
  _bAheadAbandoned = false;
  enqueueStatement(ENTRY_OPEN, _aheadOpen, {}, PGRES_COMMAND_OK, false);
}

CStatementPipeline::Ticket CStatementPipeline::sendAhead(Shape shape, std::vector<std::string> values) {
  assert(_bAhead);
  if (_bAheadAbandoned) {
    const Ticket ticket = _next++;
    _answers[ticket] = CAnswer{OUT_ABANDONED, CResult()};
    return ticket;
  }
  const Ticket ticket = enqueueStatement(ENTRY_AHEAD, shape, std::move(values), PGRES_TUPLES_OK, true);
  serviceNow();
  return ticket;
}

void CStatementPipeline::endLookAhead() {
  assert(_bAhead);
  if (!_bAheadAbandoned) enqueueStatement(ENTRY_RELEASE, _aheadRelease, {}, PGRES_COMMAND_OK, false);
  _bAhead = false;
  _bAheadAbandoned = false;
}

std::string CStatementPipeline::sendForValue(Shape shape, std::vector<std::string> values) {
  const CResult result = answer(send(shape, values, true)).result;
  if (PQntuples(result.get()) < 1 || PQnfields(result.get()) < 1 || PQgetisnull(result.get(), 0, 0))
    endRun("No value returned by query " + literal(shape, values) + "\n");
  return PQgetvalue(result.get(), 0, 0);
}

void CStatementPipeline::endRun(const std::string& text) {
  if (!_queue.empty()) settle(_queue.back().ticket);
  printHeld();
  failRun(text);
}

std::string CStatementPipeline::escape(const std::string& value) {
  std::string escaped;
  std::string failure;
  if (!tryEscapeLiteral(_pConn, value, escaped, failure)) endRun(failure);
  return escaped;
}

std::string CStatementPipeline::literal(Shape shape, const std::vector<std::string>& values) const {
  return shape->shape.literal(_pConn, values);
}

void CStatementPipeline::print(std::string text) {
  if (_queue.empty()) {
    std::cout << text;
    return;
  }
  enqueue(ENTRY_OUTPUT, nullptr, {}, std::move(text), PGRES_COMMAND_OK, false);
}

CStatementPipeline::CAnswer CStatementPipeline::answer(Ticket ticket) {
  settle(ticket);
  const auto it = _answers.find(ticket);
  assert(it != _answers.end());
  CAnswer found = std::move(it->second);
  _answers.erase(it);
  return found;
}

bool CStatementPipeline::stored(Ticket ticket) {
  settle(ticket);
  return !std::binary_search(_unstoredTickets.begin(), _unstoredTickets.end(), ticket);
}

void CStatementPipeline::finish() {
  if (!_queue.empty()) settle(_queue.back().ticket);
  while (PGresult* stray = readResult(true)) PQclear(stray);
  leavePipeline();
}

CPipelineTally CStatementPipeline::tally() { return tallied; }

bool CStatementPipeline::storedRow(const CResult& result) {
  return result.get() && std::atol(PQcmdTuples(result.get())) > 0;
}

CStatementPipeline::Ticket CStatementPipeline::enqueue(EEntry kind, const CPrepared* shape,
                                                       std::vector<std::string> values, std::string text,
                                                       ExecStatusType expected, bool keep) {
  const Ticket ticket = _next++;
  _queue.push_back(CEntry{kind, ticket, shape, std::move(values), std::move(text), expected, keep, false});
  if (kind != ENTRY_OUTPUT) transmit(_queue.back());
  return ticket;
}

CStatementPipeline::Ticket CStatementPipeline::enqueueStatement(EEntry kind, Shape shape,
                                                                std::vector<std::string> values,
                                                                ExecStatusType expected, bool keep) {
  assert(values.size() == shape->shape.values());
  prepareIfNew(shape);
  return enqueue(kind, shape, std::move(values), "", expected, keep);
}

void CStatementPipeline::prepareIfNew(Shape shape) {
  if (shape->state != CPrepared::STATE_NEW) return;
  // In a savepoint of its own: a shape that the store will not prepare is
  // then sent as literal text, which the store judges as it always has.
  const_cast<CPrepared*>(shape)->state = CPrepared::STATE_PREPARING;
  enqueue(ENTRY_OPEN, nullptr, {}, kPrepareOpen, PGRES_COMMAND_OK, false);
  enqueue(ENTRY_PREPARE, shape, {}, "", PGRES_COMMAND_OK, false);
  enqueue(ENTRY_RELEASE, nullptr, {}, kPrepareRelease, PGRES_COMMAND_OK, false);
}

std::string CStatementPipeline::literalText(const CEntry& entry) const {
  if (!entry.shape) return entry.text;
  if (entry.kind == ENTRY_PREPARE) return entry.shape->shape.parameterised();
  return entry.shape->shape.literal(_pConn, entry.values);
}

void CStatementPipeline::transmit(CEntry& entry) {
  int queued = 0;
  if (entry.kind == ENTRY_PREPARE) {
    queued = PQsendPrepare(_pConn, entry.shape->name.c_str(), entry.shape->shape.parameterised().c_str(), 0, nullptr);
  } else if (entry.shape && entry.shape->state != CPrepared::STATE_LITERAL) {
    _params.clear();
    for (const std::string& value : entry.values) _params.push_back(value.c_str());
    queued = PQsendQueryPrepared(_pConn, entry.shape->name.c_str(), static_cast<int>(_params.size()), _params.data(),
                                 nullptr, nullptr, 0);
  } else {
    queued = PQsendQueryParams(_pConn, literalText(entry).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  }
  if (!queued) failUnsent(literalText(entry));
  entry.sent = true;
  _inFlight.push_back(false);
  ++tallied.statements;
  ++_sinceService;
}

void CStatementPipeline::serviceNow() {
  if (_sinceService >= kServiceEvery) service();
}

void CStatementPipeline::transmitSync() {
  if (PQpipelineSync(_pConn) != 1) failConnection();
  _inFlight.push_back(true);
}

void CStatementPipeline::service() {
  _sinceService = 0;
  for (;;) {
    const int flushed = PQflush(_pConn);
    if (flushed < 0) failConnection();
    processArrived();
    if (flushed == 0) return;
    // The store takes no more until its answers are read: wait for room,
    // taking its answers meanwhile. Not for answers alone, which the store
    // may hold back until a sync.
    awaitSocket(true);
  }
}

void CStatementPipeline::awaitSocket(bool room) {
  const int flushed = PQflush(_pConn);
  if (flushed < 0) failConnection();
  // An answer that the flush read is taken before anything more.
  if (!PQisBusy(_pConn)) return;
  pollfd socket{PQsocket(_pConn), static_cast<short>(POLLIN | (room || flushed == 1 ? POLLOUT : 0)), 0};
  while (poll(&socket, 1, -1) < 0)
    if (errno != EINTR) failConnection();
  takeIn();
}

void CStatementPipeline::takeIn() {
  // Once a read finds the store gone, libpq forgets the statements in
  // flight, and with them the answers it has read and not yet given: a
  // second read goes only where the first brought no answer. A flush reads
  // once where it cannot send everything, or where it finds the store gone.
  const int flushed = PQflush(_pConn);
  if (flushed < 0) failConnection();
  if (flushed == 0 && PQisBusy(_pConn) && !PQconsumeInput(_pConn)) failConnection();
}

PGresult* CStatementPipeline::readResult(bool wait) {
  while (!_inFlight.empty()) {
    if (PQisBusy(_pConn)) {
      if (!wait) {
        takeIn();
        if (PQisBusy(_pConn)) return nullptr;
      } else {
        // The store sends its answers at a sync.
        if (!_inFlight.back()) transmitSync();
        while (PQisBusy(_pConn)) awaitSocket(false);
      }
    }
    PGresult* result = PQgetResult(_pConn);
    if (_bDelivered) {
      // The answered statement is over: libpq marks that with a null
      // result, though not always after a failure.
      _bDelivered = false;
      _inFlight.pop_front();
      if (!result) continue;
    }
    if (!result) failConnection();
    if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
      PQclear(result);
      _inFlight.pop_front();
      continue;
    }
    if (_inFlight.front()) failConnection();
    _bDelivered = true;
    return result;
  }
  return nullptr;
}

void CStatementPipeline::processArrived() {
  while (PGresult* result = readResult(false)) handle(CResult(result));
}

void CStatementPipeline::handle(CResult result) {
  assert(!_queue.empty() && _queue.front().sent);
  const CEntry& entry = _queue.front();
  const bool ok = entry.kind == ENTRY_PASSED_OVER ? result.hasStatus(entry.expected) : succeeded(result);
  if (ok) {
    settleFront(OUT_DONE, std::move(result));
    return;
  }
  // Connection trouble is no refusal of the statement.
  if (lost(result)) failConnection(std::move(result));
  switch (entry.kind) {
    case ENTRY_PASSED_OVER:
      if (!refusedRow(result)) fail(std::move(result));
      recoverPassedOver(std::move(result));
      return;
    case ENTRY_AHEAD: recoverAhead(); return;
    case ENTRY_PREPARE: recoverPrepare(); return;
    default: fail(std::move(result));
  }
}

void CStatementPipeline::settleFront(EOutcome outcome, CResult result) {
  CEntry& entry = _queue.front();
  if (entry.kind == ENTRY_PREPARE) const_cast<CPrepared*>(entry.shape)->state = CPrepared::STATE_READY;
  if (entry.kind == ENTRY_PASSED_OVER && !storedRow(result)) _unstoredTickets.push_back(entry.ticket);
  if (entry.keep) _answers[entry.ticket] = CAnswer{outcome, std::move(result)};
  _queue.pop_front();
  printHeld();
}

void CStatementPipeline::printHeld() {
  while (!_queue.empty() && _queue.front().kind == ENTRY_OUTPUT) {
    std::cout << _queue.front().text;
    _queue.pop_front();
  }
}

bool CStatementPipeline::settled(Ticket ticket) const { return _queue.empty() || _queue.front().ticket > ticket; }

void CStatementPipeline::settle(Ticket ticket) {
  if (settled(ticket)) return;
  ++tallied.waits;
  while (!settled(ticket)) {
    PGresult* result = readResult(true);
    if (!result) failConnection();
    handle(CResult(result));
  }
}

void CStatementPipeline::discardInFlight() {
  // Everything after the failed statement was skipped or refused unrun.
  for (std::size_t i = 1; i < _queue.size(); ++i) _queue[i].sent = false;
  // The store skips everything up to the next sync, and libpq may tell so
  // without waiting for it, so a sync must follow.
  if (_inFlight.empty() || !_inFlight.back()) transmitSync();
  while (PGresult* skipped = readResult(true)) PQclear(skipped);
}

void CStatementPipeline::dropRelease() {
  assert(!_queue.empty() && _queue.front().kind == ENTRY_RELEASE);
  _queue.pop_front();
}

bool CStatementPipeline::lost(const CResult& result) const {
  return PQstatus(_pConn) != CONNECTION_OK || endedSession(result);
}

void CStatementPipeline::failUnsent(const std::string& text) {
  // libpq may find the store gone as it sends.
  if (PQstatus(_pConn) != CONNECTION_OK) failConnection();
  failStatement(_pConn, text, CResult());
}

CResult CStatementPipeline::runNow(const std::string& text) {
  assert(_inFlight.empty());
  if (!PQsendQueryParams(_pConn, text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0)) failUnsent(text);
  _inFlight.push_back(false);
  ++tallied.statements;
  ++tallied.waits;
  CResult result(readResult(true));
  while (PGresult* rest = readResult(true)) PQclear(rest);
  return result;
}

void CStatementPipeline::runRecovery(const std::string& text) {
  CResult result = runNow(text);
  if (succeeded(result)) return;
  if (lost(result)) failConnection(std::move(result));
  failStatement(_pConn, text, result);
}

void CStatementPipeline::resendUnsent() {
  for (CEntry& entry : _queue)
    if (entry.kind != ENTRY_OUTPUT && !entry.sent) transmit(entry);
}

void CStatementPipeline::recoverPassedOver(CResult failure) {
  discardInFlight();
  // At the front until its savepoint is over, so that a store lost meanwhile
  // ends the run at it.
  const CEntry& entry = _queue.front();
  runRecovery(kPassedOverRollback);
  const std::string text = literalText(entry);
  CResult stored;
  bool again = false;
  if (entry.shape && entry.shape->state != CPrepared::STATE_LITERAL && refusedParameter(failure)) {
    // Refused as a parameter, before anything of it ran, a value is
    // reported in other words than in the literal text, which shows its
    // place. The literal text is what the store has always judged: it goes
    // in its place, and its refusal, in the store's words, is the one to
    // report.
    CResult literal = runNow(text);
    again = true;
    if (literal.hasStatus(entry.expected))
      stored = std::move(literal);
    else
      failure = std::move(literal);
    if (!stored.get() && !refusedRow(failure)) failStatement(_pConn, text, failure);
  }
  const EOutcome outcome = stored.get() ? OUT_DONE : OUT_REFUSED;
  if (outcome == OUT_REFUSED) {
    reportFailure(_pConn, text, failure);
    ++_refused;
    if (again) runRecovery(kPassedOverRollback);
  }
  if (!storedRow(stored)) _unstoredTickets.push_back(entry.ticket);
  runRecovery(kPassedOverRelease);
  if (entry.keep) _answers[entry.ticket] = CAnswer{outcome, std::move(stored)};
  _queue.pop_front();
  dropRelease();
  printHeld();
  resendUnsent();
}

void CStatementPipeline::recoverAhead() {
  discardInFlight();
  runRecovery(kAheadRollback);
  runRecovery(kAheadRelease);
  bool closed = false;
  for (std::size_t i = 0; i < _queue.size();) {
    CEntry& entry = _queue[i];
    if (entry.kind == ENTRY_AHEAD) {
      _answers[entry.ticket] = CAnswer{OUT_ABANDONED, CResult()};
      _queue.erase(_queue.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (entry.kind == ENTRY_RELEASE && entry.shape == _aheadRelease) {
      _queue.erase(_queue.begin() + static_cast<std::ptrdiff_t>(i));
      closed = true;
      break;
    } else {
      ++i;
    }
  }
  // Still open: what the caller sends ahead from now on is abandoned too.
  if (!closed) _bAheadAbandoned = true;
  printHeld();
  resendUnsent();
}

void CStatementPipeline::recoverPrepare() {
  discardInFlight();
  const_cast<CPrepared*>(_queue.front().shape)->state = CPrepared::STATE_LITERAL;
  _queue.pop_front();
  dropRelease();
  runRecovery(kPrepareRollback);
  runRecovery(kPrepareRelease);
  printHeld();
  resendUnsent();
}

void CStatementPipeline::fail(CResult failure) {
  const CEntry& entry = _queue.front();
  const std::string text = literalText(entry);
  if (entry.shape && entry.shape->state != CPrepared::STATE_LITERAL && refusedParameter(failure)) {
    // A value that the column's type cannot take is refused in other words
    // as a parameter than in the literal text, where the report shows its
    // place. Nothing of the statement ran, and its literal text fails as
    // it is read, before anything runs; the run is over and its transaction
    // with it, so the literal text is judged once more on its own, and
    // where it is refused the same way, its report is the one given.
    discardInFlight();
    leavePipeline();
    sendStatement(_pConn, "ROLLBACK WORK");
    sendStatement(_pConn, "BEGIN WORK");
    CResult again = sendStatement(_pConn, text);
    sendStatement(_pConn, "ROLLBACK WORK");
    if (!succeeded(again) && sameError(again, failure)) failure = std::move(again);
  }
  failStatement(_pConn, text, failure);
}

void CStatementPipeline::failConnection(CResult failure) {
  // The statement that one statement at a time would have got no answer
  // for: the look-ahead is sent before its place, and the savepoints and
  // prepares are the pipeline's own.
  for (const CEntry& entry : _queue) {
    if (entry.kind == ENTRY_PLAIN || entry.kind == ENTRY_PASSED_OVER)
      failStatement(_pConn, literalText(entry), failure);
    if (entry.kind == ENTRY_OUTPUT) std::cout << entry.text;
  }
  const char* said = PQresultErrorMessage(failure.get());
  failRun(std::string("Lost the store while sending statements: ") + (*said ? said : PQerrorMessage(_pConn)));
}

void CStatementPipeline::leavePipeline() {
  if (!_bOn) return;
  _bOn = false;
  if (PQstatus(_pConn) == CONNECTION_OK) {
    PQsetnonblocking(_pConn, 0);
    if (!_inFlight.empty() && !_inFlight.back() && PQpipelineSync(_pConn) == 1) _inFlight.push_back(true);
    while (!_inFlight.empty()) {
      PGresult* result = PQgetResult(_pConn);
      if (_bDelivered) {
        _bDelivered = false;
        _inFlight.pop_front();
        if (!result) continue;
      }
      if (!result || _inFlight.empty()) {
        PQclear(result);
        break;
      }
      if (PQresultStatus(result) == PGRES_PIPELINE_SYNC)
        _inFlight.pop_front();
      else
        _bDelivered = true;
      PQclear(result);
    }
    PQexitPipelineMode(_pConn);
  }
  PQsetnonblocking(_pConn, 0);
  _inFlight.clear();
  _bDelivered = false;
}

}  // namespace load
}  // namespace torvex
