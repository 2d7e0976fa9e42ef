#include "load/statementpipeline.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/runexit.h"
#include "load/importquery.h"
#include "load/importtransaction.h"
#include "storefixture.h"

using namespace torvex;
using namespace torvex::load;

namespace {

using teststore::CScratchDb;
using teststore::Rows;

// One thing a run does: a statement whose failure ends it, one passed over,
// or a line printed.
struct CStep {
  enum EKind { PLAIN, PASSED_OVER, PRINT } kind;
  std::vector<std::string> pieces;  // the text of PRINT in the first
  std::vector<std::string> values;
};

CStep insert(const std::string& id, const std::string& v, CStep::EKind kind = CStep::PASSED_OVER) {
  return CStep{kind, {"insert into t (id, v) values (", ", ", ")"}, {id, v}};
}

CStep line(const std::string& text) { return CStep{CStep::PRINT, {text + "\n"}, {}}; }

struct COutcome {
  int status;
  std::string out;
  Rows rows;
  Rows counted;  // how far the sequence of table counted went
};

const char* const kTable =
    "create table t (id text primary key, n integer, v text check (v <> 'bad'));"
    "create table typed (id integer);"
    "create table counted (n serial, v text check (v <> 'bad'));"
    "create function fault(code text) returns text language plpgsql as $$ begin "
    "raise exception 'fault %', code using errcode = code; end $$;"
    // Drops the row of the identifier 'dropped' without an error.
    "create function drop_dropped() returns trigger language plpgsql as $$ begin "
    "if new.id = 'dropped' then return null; end if; return new; end $$;"
    "create trigger drop_dropped before insert on t for each row execute function drop_dropped()";

template <typename Body>
COutcome runScript(Body body) {
  CScratchDb db(CScratchDb::TPL_EMPTY);
  db.query(kTable);
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    CImportTransaction transaction(db.conn());
    body(db.conn());
    transaction.commit();
  } catch (const CRunExit& end) {
    status = end.status();
  }
  std::cout.flush();
  const std::string out = testing::internal::GetCapturedStdout();
  return COutcome{status, out, db.query("select id, n, v from t order by id"),
                  db.query("select last_value, is_called from counted_n_seq")};
}

// A passed-over statement as the statement-at-a-time importer sent it: in a
// savepoint of its own, reported and undone when the store refused its row;
// any other failure ends the run.
void runPassedOver(PGconn* conn, const std::string& query) {
  runQuery(conn, "SAVEPOINT torvex_passed_over");
  CResult result = sendStatement(conn, query);
  if (!result.hasStatus(PGRES_COMMAND_OK)) {
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    const std::string kind = state ? std::string(state).substr(0, 2) : "";
    if (kind != "22" && kind != "23" && kind != "44" && kind != "P0") failStatement(conn, query, result);
    reportFailure(conn, query, result);
    runQuery(conn, "ROLLBACK TO SAVEPOINT torvex_passed_over");
  }
  runQuery(conn, "RELEASE SAVEPOINT torvex_passed_over");
}

// What the statement-at-a-time senders make of the script.
COutcome oneAtATime(const std::vector<CStep>& steps) {
  return runScript([&steps](PGconn* conn) {
    for (const CStep& step : steps) {
      if (step.kind == CStep::PRINT) {
        std::cout << step.pieces[0];
        continue;
      }
      const std::string text = CStatementShape(step.pieces).literal(conn, step.values);
      if (step.kind == CStep::PLAIN)
        runQuery(conn, text);
      else
        runPassedOver(conn, text);
    }
  });
}

COutcome pipelined(const std::vector<CStep>& steps, std::size_t* refused = nullptr) {
  return runScript([&steps, refused](PGconn* conn) {
    CStatementPipeline pipe(conn);
    for (const CStep& step : steps) {
      if (step.kind == CStep::PRINT)
        pipe.print(step.pieces[0]);
      else if (step.kind == CStep::PLAIN)
        pipe.send(pipe.shape(step.pieces), step.values);
      else
        pipe.sendPassedOver(pipe.shape(step.pieces), step.values, PGRES_COMMAND_OK);
    }
    pipe.finish();
    if (refused) *refused = pipe.refused();
  });
}

// Many statements, each after its own line, so that a good deal is on its
// way when the store refuses one; long values fill the buffers between.
std::vector<CStep> many(const std::vector<std::size_t>& bad, CStep::EKind kind = CStep::PASSED_OVER) {
  std::vector<CStep> steps;
  const std::string filler(700, 'x');
  for (std::size_t i = 0; i < 600; ++i) {
    bool refused = false;
    for (std::size_t b : bad) refused = refused || b == i;
    steps.push_back(line("edge " + std::to_string(i)));
    steps.push_back(insert("id" + std::to_string(i) + "'s\\", refused ? "bad" : filler, kind));
  }
  return steps;
}

TEST(StatementPipeline, SettlesAsOneStatementAtATime) {
  const CStep wrongType{CStep::PASSED_OVER, {"insert into t (id, n) values (", ", ", ")"}, {"w", "x1"}};
  const CStep noColumn{CStep::PASSED_OVER, {"insert into t (id, nope) values (", ", ", ")"}, {"c", "1"}};
  // Its fixed text is refused as it is prepared, for its row's data.
  const CStep badConstant{CStep::PASSED_OVER, {"insert into t (id, n) values (", ", 'x')"}, {"k"}};
  const CStep fatalType{CStep::PLAIN, {"update t set n=", " where id=", ""}, {"3.0000", "a"}};
  const CStep noTable{CStep::PLAIN, {"insert into missing (id) values (", ")"}, {"a"}};
  // Refused as it runs, after taking a number: taken once, as one
  // statement at a time takes it.
  const CStep countedBad{CStep::PLAIN, {"insert into counted (v) values (", ")"}, {"bad"}};
  // Many statements with one in the middle that fails with the code.
  const auto faulting = [](const std::string& code) {
    std::vector<CStep> steps = many({});
    steps.insert(steps.begin() + 301,
                 CStep{CStep::PASSED_OVER, {"insert into t (id, v) values (", ", fault(", "))"}, {"f", code}});
    return steps;
  };
  struct CCase {
    const char* what;
    std::vector<CStep> steps;
    std::size_t refused;
  };
  const std::vector<CCase> cases = {
      {"refused first, in the middle and last", many({0, 301, 599}), 3},
      {"refused one after another", many({10, 11, 12}), 3},
      {"an identifier given twice",
       {line("one"), insert("a", "1"), line("two"), insert("a", "2"), line("three"), insert("b", "3")},
       1},
      // Found before the statement runs when sent with parameters; its
      // literal text is refused with the place of the value.
      {"a value the column's type cannot take", {insert("a", "1"), wrongType, line("after"), insert("b", "2")}, 1},
      // A shape that cannot be prepared, used twice.
      {"a shape refused as it is prepared", {badConstant, line("after"), badConstant, insert("b", "2")}, 2},
      // Refused for what the store lacks, not for the row.
      {"a column the table lacks ends the run", {insert("b", "2"), line("before"), noColumn, line("never")}, 0},
      {"a refusal as the statement runs, after it took a number",
       {CStep{CStep::PASSED_OVER, countedBad.pieces, countedBad.values}, line("after"),
        CStep{CStep::PASSED_OVER, countedBad.pieces, {"ok"}}},
       1},
      {"a failure that ends the run", many({250}, CStep::PLAIN), 0},
      {"raised by a function, passed over", faulting("P0001"), 1},
      {"a full disk ends the run", faulting("53100"), 0},
      {"a lock timeout ends the run", faulting("55P03"), 0},
      {"a value the column's type cannot take ends the run",
       {insert("a", "1"), line("before"), fatalType, line("never")},
       0},
      {"a table the store lacks ends the run", {line("before"), noTable, line("never")}, 0},
      {"a value refused as the statement runs ends the run", {line("before"), countedBad, line("never")}, 0},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    const COutcome expected = oneAtATime(c.steps);
    std::size_t refused = 0;
    const COutcome got = pipelined(c.steps, &refused);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.out, expected.out);
    EXPECT_EQ(got.rows, expected.rows);
    EXPECT_EQ(got.counted, expected.counted);
    EXPECT_EQ(refused, c.refused);
  }
}

TEST(StatementPipeline, StoredOnlyWhenTheStoreSaysSo) {
  std::vector<bool> stored;
  const COutcome got = runScript([&stored](PGconn* conn) {
    CStatementPipeline pipe(conn);
    const CStatementPipeline::Shape shape = pipe.shape({"insert into t (id, v) values (", ", ", ")"});
    std::vector<CStatementPipeline::Ticket> tickets;
    for (const char* v : {"1", "2", "bad", "3"})
      tickets.push_back(pipe.sendPassedOver(shape, {std::string(v) == "2" ? "dropped" : v, v}, PGRES_COMMAND_OK));
    for (CStatementPipeline::Ticket ticket : tickets) stored.push_back(pipe.stored(ticket));
    pipe.finish();
  });
  EXPECT_EQ(got.status, 0) << got.out;
  EXPECT_EQ(stored, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(got.rows, (Rows{{"1", "", "1"}, {"3", "", "3"}}));
}

TEST(StatementPipeline, LookAheadThatFailsIsAbandoned) {
  // The fourth lookup cannot take its value; early or late in a long
  // look-ahead, it and those after it are abandoned, and the transaction
  // goes on.
  for (std::size_t count : {6, 400}) {
    SCOPED_TRACE(count);
    std::vector<CStatementPipeline::EOutcome> outcomes;
    const COutcome got = runScript([&outcomes, count](PGconn* conn) {
      CStatementPipeline pipe(conn);
      const CStatementPipeline::Shape lookup = pipe.shape({"select id from typed where id=", ""});
      std::vector<CStatementPipeline::Ticket> tickets;
      pipe.beginLookAhead();
      for (std::size_t i = 0; i < count; ++i) tickets.push_back(pipe.sendAhead(lookup, {i == 3 ? "x" : "1"}));
      pipe.endLookAhead();
      for (CStatementPipeline::Ticket ticket : tickets) outcomes.push_back(pipe.answer(ticket).outcome);
      pipe.send(pipe.shape({"insert into t (id) values (", ")"}), {"after"});
      pipe.finish();
    });
    EXPECT_EQ(got.status, 0) << got.out;
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.rows, (Rows{{"after", "", ""}}));
    ASSERT_EQ(outcomes.size(), count);
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_EQ(outcomes[i], i < 3 ? CStatementPipeline::OUT_DONE : CStatementPipeline::OUT_ABANDONED) << i;
  }
}

TEST(StatementPipeline, AnswersComeBackInOrder) {
  const COutcome got = runScript([](PGconn* conn) {
    CStatementPipeline pipe(conn);
    const CStatementPipeline::Shape echo = pipe.shape({"select ", "::text || 'x'"});
    std::vector<CStatementPipeline::Ticket> tickets;
    for (int i = 0; i < 300; ++i) tickets.push_back(pipe.send(echo, {std::to_string(i) + "'"}, true));
    pipe.sendPassedOver(pipe.shape({"insert into t (id, v) values (", ", 'bad')"}), {"r"}, PGRES_COMMAND_OK);
    const CStatementPipeline::Ticket refused =
        pipe.sendPassedOver(pipe.shape({"insert into t (id, v) values (", ", 'bad')"}), {"s"}, PGRES_COMMAND_OK, true);
    for (int i = 299; i >= 0; --i) {
      CStatementPipeline::CAnswer answer = pipe.answer(tickets[static_cast<std::size_t>(i)]);
      EXPECT_EQ(answer.outcome, CStatementPipeline::OUT_DONE);
      EXPECT_EQ(PQgetvalue(answer.result.get(), 0, 0), std::to_string(i) + "'x");
    }
    CStatementPipeline::CAnswer answer = pipe.answer(refused);
    EXPECT_EQ(answer.outcome, CStatementPipeline::OUT_REFUSED);
    EXPECT_EQ(answer.result.get(), nullptr);
    EXPECT_EQ(pipe.refused(), 2u);
    pipe.finish();
  });
  EXPECT_EQ(got.status, 0) << got.out;
  EXPECT_EQ(got.rows, Rows{});
}

}  // namespace
