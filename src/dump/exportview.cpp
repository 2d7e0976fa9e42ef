/*
 * Creates the temporary view that selects the nodes to export, and drops it at the end. Two
 * function-local strings hold the state for the whole process: the view's name and, once readOnce
 * has run, the table read in its place. The name must be set before a statement is built from it.
 */
#include "dump/exportview.h"

#include <iostream>

#include "common/statement.h"

namespace torvex {
namespace dump {

namespace {

std::string& viewName() {
  static std::string name;
  return name;
}

std::string& rowsName() {
  static std::string name;
  return name;
}

// Creates the view, then prints its row count.
void createCountedView(PGconn* conn, const std::string& create) {
  requireStatus(conn, create, {PGRES_COMMAND_OK});
  CResult rows = requireStatus(conn, "select * from " + dbView() + ";", {PGRES_TUPLES_OK});
  std::cout << PQntuples(rows.get()) << "************* \n\n\n";
}

}  // namespace

const std::string& dbView() { return viewName(); }

void dbView(const std::string& name) {
  viewName() = name;
  // Without this, exportRows would go on giving the table taken from the view of the former name.
  rowsName().clear();
}

const std::string& exportRows() { return rowsName().empty() ? viewName() : rowsName(); }

void readOnce(PGconn* conn) {
  const std::string table = dbView() + "_rows";
  // Needs an open transaction: outside one, the commit that ends this statement would drop the
  // table at once.
  requireStatus(conn, "create temporary table " + table + " on commit drop as SELECT nodeid FROM " + dbView(),
                {PGRES_COMMAND_OK});
  rowsName() = table;
}

std::string exportViewName(std::time_t startTime) {
  // A start time of 1700000000 gives torvex_export_1700000000.
  return "torvex_export_" + std::to_string(static_cast<long long>(startTime));
}

void getDefaultView(PGconn* conn) {
  requireStatus(conn, "create temporary view " + dbView() + " as SELECT nodeid FROM node", {PGRES_COMMAND_OK});
}

void getEgoNet(PGconn* conn, const std::string& egoCenter, int egoDistance) {
  if (egoCenter.empty()) {
    getDefaultView(conn);
    return;
  }
  createCountedView(conn, "create temporary view " + dbView() + " as SELECT nodeid FROM egonet('" +
                              escapeLiteral(conn, egoCenter) + "','" + std::to_string(egoDistance) + "')");
}

void getDocNet(PGconn* conn, const std::string& docID) {
  if (docID.empty()) {
    getDefaultView(conn);
    return;
  }
  createCountedView(conn, "create temporary view " + dbView() +
                              " as SELECT nodeid FROM node2document where documentid='" + escapeLiteral(conn, docID) +
                              "'");
}

// Belongs after the commit: inside the transaction, a failed first drop would abort it, and the
// second drop would then fail too.
void dropEgoNet(PGconn* conn) {
  // Fails harmlessly unless the grown network was exported.
  sendStatement(conn, "drop view fullnetwork_internal");
  requireStatus(conn, "drop view " + dbView(), {PGRES_COMMAND_OK});
}

}  // namespace dump
}  // namespace torvex
