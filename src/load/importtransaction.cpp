#include "load/importtransaction.h"

#include <string>

#include "common/runexit.h"
#include "common/statement.h"
#include "load/importquery.h"

namespace torvex {
namespace load {

CImportTransaction::CImportTransaction(PGconn* conn) : _pConn(conn), _bOpen(false) {
  runQuery(_pConn, "BEGIN WORK");
  _bOpen = true;
}

CImportTransaction::~CImportTransaction() {
  // Nothing is printed here: whatever ended the run has been reported.
  if (_bOpen && PQtransactionStatus(_pConn) != PQTRANS_IDLE) sendStatement(_pConn, "ROLLBACK WORK");
}

void CImportTransaction::commit() {
  // Once COMMIT WORK is sent the transaction is over, whatever its answer.
  _bOpen = false;
  CResult result = runQuery(_pConn, "COMMIT WORK");
  const std::string status = PQcmdStatus(result.get());
  if (status != "COMMIT") failRun("The store did not commit the import: COMMIT WORK ended in " + status + "\n");
}

}  // namespace load
}  // namespace torvex
