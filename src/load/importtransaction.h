// The import's one transaction: begun when made, rolled back unless it was
// committed, so that a run that ends early leaves the store as it was.
#ifndef TORVEX_IMPORTTRANSACTION_H
#define TORVEX_IMPORTTRANSACTION_H

#include <libpq-fe.h>

namespace torvex {
namespace load {

class CImportTransaction {
 public:
  // Sends "BEGIN WORK"; a refusal ends the run with status 1.
  explicit CImportTransaction(PGconn* conn);
  ~CImportTransaction();
  CImportTransaction(const CImportTransaction&) = delete;
  CImportTransaction& operator=(const CImportTransaction&) = delete;

  // Sends "COMMIT WORK". A commit that the store turned into a rollback (as
  // it does for a transaction in which a statement failed) is reported and
  // ends the run with status 1, like a failed one.
  void commit();

 private:
  PGconn* _pConn;
  bool _bOpen;
};

}  // namespace load
}  // namespace torvex

#endif
