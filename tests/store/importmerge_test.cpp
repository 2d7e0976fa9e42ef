/*
 * Builds small Torvex files from string helpers, imports them into an empty scratch store with
 * torvexload, and compares exit status, printed lines and table rows with the expected merge.
 * Properties go into nodes and edges, these into node sets and graphs, and those into a document
 * that is written to a scratch directory and handed to importFile. Two kinds of failure are told
 * apart, both with status 1: an error that ends the run leaves no document row, while a refused
 * edge insert is passed over and the rest is kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "importfixture.h"
#include "storefixture.h"

namespace {

using testimport::CImportRun;
using testimport::connectionLine;
using testimport::CScratchDir;
using testimport::importFile;
using testimport::kReadLines;
using testimport::torvexDocument;
using testimport::untrustedEdgeReport;
using teststore::CScratchDb;
using teststore::host;
using teststore::Rows;

// Name and value go into the XML as they are, so a caller writes a double quote as &quot; to keep
// the attribute whole.
std::string property(const std::string& name, const std::string& value, const char* type = "string") {
  return "<property name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

std::string properties(const std::vector<std::string>& each) {
  std::string all;
  for (const std::string& p : each) all += p;
  return "<properties>" + all + "</properties>";
}

// Without properties the element is left out altogether, not written empty.
std::string node(const std::string& id, const std::vector<std::string>& props = {}) {
  return "<node id=\"" + id + "\">" + (props.empty() ? "" : properties(props)) + "</node>";
}

// The type is the word that graphs refer to, and the name is the class that the store and the
// printed lines show: the set of type knowledge named Skill gives nodes of class Skill.
std::string nodeset(const char* type, const char* name, const std::vector<std::string>& nodes) {
  std::string all;
  for (const std::string& n : nodes) all += n;
  return "<nodeset type=\"" + std::string(type) + "\" id=\"" + name + "\">" + all + "</nodeset>";
}

std::string edge(const std::string& source, const std::string& target, const std::vector<std::string>& props = {}) {
  return "<edge source=\"" + source + "\" target=\"" + target + "\" type=\"double\" value=\"1\">" +
         (props.empty() ? "" : properties(props)) + "</edge>";
}

// Both ends are given as node set types, not as names, so a graph from agent to knowledge joins
// the sets Agent and Skill.
std::string graph(const char* source, const char* target, const std::vector<std::string>& edges) {
  std::string all;
  for (const std::string& e : edges) all += e;
  return "<graph sourceType=\"" + std::string(source) + "\" targetType=\"" + target + "\" id=\"" + source + " x " +
         target + "\">" + all + "</graph>";
}

// Two agents and a skill; edges with and without a type of their own, and a
// loop.
const std::string kFresh = torvexDocument(
    nodeset("agent", "Agent",
            {node("a1", {property("name", "Ann"), property("color", "red"), property("description", "tall"),
                         property("email", "ann@example.org"), property("nodetype", "Agent"), property("nodeid", "a1"),
                         property("age", "3", "double")}),
             node("a2")}) +
        nodeset("knowledge", "Skill", {node("k1", {property("level", "2")})}),
    graph("agent", "knowledge",
          {edge("a1", "k1",
                {property("edgeType", "knows"), property("edgeStrength", "0.5"), property("edgeConfidence", "1"),
                 property("note", "dropped")}),
           edge("a2", "k1")}) +
        graph("agent", "agent", {edge("a1", "a1", {property("edgeType", "")})}));

// A node that is new to the store prints its identifier and then a line with stars; one already
// there prints the identifier alone. An edge prints one line with its ends and their classes,
// whether or not it is inserted, and its type does not show.
const char* const kFreshLines =
    "Agent\n\n"
    "a1\na1 **** a1\n"
    "a2\na2 **** a2\n"
    "Skill\n\n"
    "k1\nk1 **** k1\n"
    "a1\tAgent\tk1\tSkill\n"
    "a2\tAgent\tk1\tSkill\n"
    "a1\tAgent\ta1\tAgent\n"
    "Done \n";

// An edge without a type, or with an empty one, gets the two classes joined by 2: a2 to k1 is
// Agent2Skill, and a1 to itself is Agent2Agent. The type is also the middle part of the
// identifier, so a1 to k1 of type knows is a1_knows_k1. The property note has no column and leaves
// no trace.
const Rows kFreshEdges = {{"a1_Agent2Agent_a1", "a1", "a1", "Agent2Agent", "", ""},
                          {"a1_knows_k1", "a1", "k1", "knows", "0.5", "1"},
                          {"a2_Agent2Skill_k1", "a2", "k1", "Agent2Skill", "", ""}};

Rows nodeRows(CScratchDb& db) { return db.query("select nodeid, nodetype from node order by nodeid"); }

// A null reads as empty text here, so these rows do not tell a missing strength or confidence from
// an empty one.
Rows edgeRows(CScratchDb& db) {
  return db.query(
      "select edgeid, sourceid, targetid, edgetype, edgestrength, edgeconfidence "
      "from edge order by edgeid");
}

Rows linkRows(CScratchDb& db) {
  return db.query("select nodeid, documentid from node2document order by documentid, nodeid");
}

TEST(ImportMerge, FreshImportWritesEveryRow) {
  CScratchDir dir;
  CScratchDb db(CScratchDb::TPL_EMPTY);
  const std::string path = dir.write("fresh.xml", kFresh);
  // -m is accepted and changes nothing.
  CImportRun run = importFile(db.name(), path, {"-h", host(), "-m", "tag it"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, connectionLine(db.name()) + kReadLines + kFreshLines);

  EXPECT_EQ(db.query("select documentid, name, type, filename, date from document"),
            (Rows{{"1", path, "file", path, "1970-01-01"}}));
  EXPECT_EQ(nodeRows(db), (Rows{{"a1", "Agent"}, {"a2", "Agent"}, {"k1", "Skill"}}));
  // Properties without a column and description go to description, in
  // order; nodetype without a column is dropped; the key stays.
  EXPECT_EQ(db.query("select nodeid, name, description, title, affiliation, email, "
                     "description is null from agent order by nodeid"),
            (Rows{{"a1", "Ann", "color=(red), (tall), age=(3.0000), ", "", "", "ann@example.org", "f"},
                  {"a2", "a2", "", "", "", "", "t"}}));
  // A node without a name property takes its identifier as its name, while level has a column of
  // its own and so stays out of the description.
  EXPECT_EQ(db.query("select nodeid, name, description, field, level from skill"), (Rows{{"k1", "k1", "", "", "2"}}));
  EXPECT_EQ(linkRows(db), (Rows{{"a1", "1"}, {"a2", "1"}, {"k1", "1"}}));
  EXPECT_EQ(edgeRows(db), kFreshEdges);
  // One row for each type the edges use, with the classes of its ends.
  EXPECT_EQ(db.query("select * from edgetypes order by edgetype"),
            (Rows{{"Agent2Agent", "Agent", "Agent"}, {"Agent2Skill", "Agent", "Skill"}, {"knows", "Agent", "Skill"}}));
}

// Imports the same file twice. Nodes, edges and agent rows must come out as they were after the
// first run; what grows is the document table and the links.
TEST(ImportMerge, ReimportAddsOnlyTheDocumentAndItsLinks) {
  CScratchDir dir;
  CScratchDb db(CScratchDb::TPL_EMPTY);
  const std::string path = dir.write("fresh.xml", kFresh);
  // An assertion that stops the test, since the second run shows nothing if the first did not fill
  // the store.
  ASSERT_EQ(importFile(db.name(), path, {"-h", host()}).status, 0);
  const Rows agents = db.query("select * from agent order by nodeid");

  CImportRun again = importFile(db.name(), path, {"-h", host()});
  EXPECT_EQ(again.status, 0) << again.out;
  // The lines with stars are gone because the three nodes are found, but the edges still print
  // theirs.
  EXPECT_EQ(again.out, connectionLine(db.name()) + kReadLines +
                           "Agent\n\na1\na2\nSkill\n\nk1\n"
                           "a1\tAgent\tk1\tSkill\na2\tAgent\tk1\tSkill\na1\tAgent\ta1\tAgent\nDone \n");
  EXPECT_EQ(nodeRows(db), (Rows{{"a1", "Agent"}, {"a2", "Agent"}, {"k1", "Skill"}}));
  EXPECT_EQ(edgeRows(db), kFreshEdges);
  // The description is replaced, so the same file gives the same row.
  EXPECT_EQ(db.query("select * from agent order by nodeid"), agents);
  // The second document's links name the second document.
  EXPECT_EQ(db.query("select documentid, name from document order by documentid"), (Rows{{"1", path}, {"2", path}}));
  EXPECT_EQ(linkRows(db), (Rows{{"a1", "1"}, {"a2", "1"}, {"k1", "1"}, {"a1", "2"}, {"a2", "2"}, {"k1", "2"}}));
}

TEST(ImportMerge, HostileTextIsStoredByteForByte) {
  const std::string id = "o'ne\\il";
  // Unescaped, this would close the literal and the values list and start a statement of its own.
  const std::string drop = "'); drop table node; --";
  // The backslash right before a quote is the telling part: whether it escapes the quote depends
  // on the server's standard_conforming_strings.
  const std::string backslash = "C:\\dir\\ \\' end";
  // Names that resolve to a column once quotes are read and letter case
  // folded; each column is given once, the first name that reaches it wins.
  const std::string file = torvexDocument(
      nodeset(
          "agent", "Agent",
          {node(id, {property("&quot;nam&quot;e", "quoted"), property("NAME", "upper"), property("Description", drop),
                     property("title", drop), property("EMAIL", backslash), property("&quot;email&quot;", "second"),
                     property("Nodeid", "x"), property("it's", backslash)})}),
      graph("agent", "agent",
            {edge(id, id,
                  {property("edgeType", drop), property("edgetype", "sneaky"), property("EDGESTRENGTH", backslash),
                   property("&quot;EdgeConfidence&quot;", "exact case")})}));
  // The type is the middle part of the identifier even when it is arbitrary text, and the store
  // must hold it unescaped.
  const std::string edgeId = id + "_" + drop + "_" + id;
  // The quoted spelling reaches the column name first, so NAME loses and is added here under its
  // own spelling, as is the second email. Text for the description column itself stands in
  // brackets without a name, and it's has no column. Nodeid names the key and leaves no trace.
  // Each entry ends in a comma and a space, the last one too.
  const std::string description = "NAME=(upper), (" + drop + "), \"email\"=(second), it's=(" + backslash + "), ";

  // The lines print identifiers as the statements carry them.
  struct CCase {
    const char* conforming;
    std::string printedId;
  };
  // With the setting on, only the quote is doubled in a literal. With it off, the backslash is an
  // escape character and has to be doubled as well, which shows in the printed identifier; the
  // stored rows must be the same both times.
  for (const CCase& c : {CCase{"on", "o''ne\\il"}, CCase{"off", "o''ne\\\\il"}}) {
    SCOPED_TRACE(std::string("standard_conforming_strings ") + c.conforming);
    CScratchDir dir;
    CScratchDb db(CScratchDb::TPL_EMPTY);
    // A database setting takes effect in sessions opened afterwards, so it reaches the connection
    // torvexload makes, not the one this test already holds.
    db.query("alter database " + db.name() + " set standard_conforming_strings = " + c.conforming);
    // With conforming strings off, the server would otherwise warn about backslashes in plain
    // literals.
    db.query("alter database " + db.name() + " set escape_string_warning = off");
    // Taken before the run and compared after it, so that a table dropped or created by text from
    // the file would show.
    const Rows tables = db.query("select tablename from pg_tables where schemaname = 'public' order by 1");
    // The path carries quotes and a backslash too, because the import stores it as the document's
    // name and filename.
    const std::string path = dir.write("it's\\folder/in'put.xml", file);
    CImportRun run = importFile(db.name(), path, {"-h", host()});
    EXPECT_EQ(run.status, 0) << run.out;
    // The identifier after the stars is the plain one; the other places print it escaped.
    EXPECT_EQ(run.out, connectionLine(db.name()) + kReadLines + "Agent\n\n" + c.printedId + "\n" + c.printedId +
                           " **** " + id + "\n" + c.printedId + "\tAgent\t" + c.printedId + "\tAgent\nDone \n");

    EXPECT_EQ(db.query("select name, filename from document"), (Rows{{path, path}}));
    EXPECT_EQ(nodeRows(db), (Rows{{id, "Agent"}}));
    EXPECT_EQ(db.query("select nodeid, name, description, title, email from agent"),
              (Rows{{id, "quoted", description, drop, backslash}}));
    EXPECT_EQ(linkRows(db), (Rows{{id, "1"}}));
    // Of the two type properties, edgeType wins over edgetype. EDGESTRENGTH folds to its column,
    // but the quoted EdgeConfidence keeps its capitals, matches none and leaves the confidence
    // empty.
    EXPECT_EQ(edgeRows(db), (Rows{{edgeId, id, id, drop, backslash, ""}}));
    EXPECT_EQ(db.query("select * from edgetypes"), (Rows{{drop, "Agent", "Agent"}}));
    EXPECT_EQ(db.query("select tablename from pg_tables where schemaname = 'public' order by 1"), tables);
  }
}

// The agent x meets a skill x that the store already holds, so it is stored as Agent_x, the class
// name put before the identifier. The title, the link and the edge must all follow the new
// identifier, and the skill must stay as it was.
TEST(ImportMerge, IdentifierOfAnotherClassIsPrefixed) {
  CScratchDir dir;
  CScratchDb db(CScratchDb::TPL_EMPTY);
  db.query(
      "insert into node values ('x', 'Skill'); insert into skill (nodeid, name) values "
      "('x', 'X')");
  const std::string path =
      dir.write("in.xml", torvexDocument(nodeset("agent", "Agent", {node("x", {property("title", "boss")})}) +
                                             nodeset("knowledge", "Skill", {node("k")}),
                                         graph("agent", "knowledge", {edge("x", "k")})));
  CImportRun run = importFile(db.name(), path, {"-h", host()});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, connectionLine(db.name()) + kReadLines +
                         "Agent\n\nx\nAgent_x\nAgent_x **** Agent_x\nSkill\n\nk\nk **** k\n"
                         "Agent_x\tAgent\tk\tSkill\nDone \n");
  EXPECT_EQ(nodeRows(db), (Rows{{"Agent_x", "Agent"}, {"k", "Skill"}, {"x", "Skill"}}));
  EXPECT_EQ(db.query("select nodeid, name, title from agent"), (Rows{{"Agent_x", "Agent_x", "boss"}}));
  EXPECT_EQ(db.query("select nodeid, name, description from skill order by nodeid"),
            (Rows{{"k", "k", ""}, {"x", "X", ""}}));
  // The skill x gets no link, because this file does not hold it.
  EXPECT_EQ(linkRows(db), (Rows{{"Agent_x", "1"}, {"k", "1"}}));
  // The edge names the agent as renamed, not the skill x.
  EXPECT_EQ(edgeRows(db), (Rows{{"Agent_x_Agent2Skill_k", "Agent_x", "k", "Agent2Skill", "", ""}}));
}

TEST(ImportMerge, StoreFunctionThatGivesNoPlaceEndsTheRun) {
  struct CCase {
    std::string canonical;  // body of get_canonical
    std::string failure;    // the last line printed
  };
  // In the first case each identifier resolves to k, which is a Skill, so a new prefix never helps
  // and the run gives up with Agent_ put before a 16 times. In the second the function gives null,
  // which counts as no answer and ends the run at the first lookup.
  const std::vector<CCase> cases = {
      {"select 'k'::text",
       "Node "
       "Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_Agent_"
       "Agent_"
       "Agent_a of Agent: its identifier is still held by another class after 16 renamings\n"},
      {"select null::text", "No value returned by query select * from get_canonical('a')\n"},
  };
  for (const CCase& c : cases) {
    CScratchDir dir;
    CScratchDb db(CScratchDb::TPL_EMPTY);
    // The node k has to exist with another class, or the answer 'k' would not be a conflict for an
    // agent.
    db.query(
        "insert into node values ('k', 'Skill'); create or replace function "
        "get_canonical(id text) "
        "returns text language sql as $$" +
        c.canonical + "$$");
    const std::string path = dir.write("in.xml", torvexDocument(nodeset("agent", "Agent", {node("a")}), ""));
    CImportRun run = importFile(db.name(), path, {"-h", host()});
    EXPECT_EQ(run.status, 1) << c.canonical;
    // Without this, the subtraction below would wrap round on short output and substr would throw.
    ASSERT_GE(run.out.size(), c.failure.size());
    EXPECT_EQ(run.out.substr(run.out.size() - c.failure.size()), c.failure) << run.out;
    EXPECT_EQ(db.query("select count(*) from document"), (Rows{{"0"}}));
    EXPECT_EQ(nodeRows(db), (Rows{{"k", "Skill"}}));
  }
}

TEST(ImportMerge, RefusedEdgeIsPassedOver) {
  const std::string ok = "1";
  const std::string bad = "bad";
  // The refused edge first among others, or last of all.
  for (bool last : {false, true}) {
    SCOPED_TRACE(last ? "last edge refused" : "first edge refused");
    CScratchDir dir;
    CScratchDb db(CScratchDb::TPL_EMPTY);
    // The constraint's name is part of the server's message, so it has to be the one
    // untrustedEdgeReport expects.
    db.query("alter table edge add constraint trusted check (edgeconfidence <> 'bad')");
    const std::vector<std::string> edges = {edge("a", "b", {property("edgeConfidence", last ? ok : bad)}),
                                            edge("b", "a", {property("edgeConfidence", ok)}),
                                            edge("b", "b", {property("edgeConfidence", last ? bad : ok)})};
    const std::string path = dir.write(
        "in.xml", torvexDocument(nodeset("agent", "Agent", {node("a"), node("b")}), graph("agent", "agent", edges)));
    CImportRun run = importFile(db.name(), path, {"-h", host()});
    // The rest is committed, but the run tells that it was not all.
    EXPECT_EQ(run.status, 1) << run.out;

    const std::string report = last ? untrustedEdgeReport("b", "b") : untrustedEdgeReport("a", "b");
    // The report stands right after the line of its own edge: behind a to b when the first is
    // refused, behind b to b and before Done when the last is.
    const std::string lines = "a\tAgent\tb\tAgent\n" + std::string(last ? "" : report) + "b\tAgent\ta\tAgent\n" +
                              "b\tAgent\tb\tAgent\n" + (last ? report : "") +
                              "Done \n1 statement was refused and passed over\n";
    const std::size_t at = run.out.find("a\tAgent\tb\tAgent\n");
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(at), lines);

    EXPECT_EQ(nodeRows(db), (Rows{{"a", "Agent"}, {"b", "Agent"}}));
    // Both edges that the store accepts are kept, also when the refused one came first and was the
    // first to need the type Agent2Agent.
    EXPECT_EQ(db.query("select edgeid, edgeconfidence from edge order by edgeid"),
              last ? (Rows{{"a_Agent2Agent_b", ok}, {"b_Agent2Agent_a", ok}})
                   : (Rows{{"b_Agent2Agent_a", ok}, {"b_Agent2Agent_b", ok}}));
    EXPECT_EQ(db.query("select count(*) from document"), (Rows{{"1"}}));
  }
}

TEST(ImportMerge, RefusedEdgeProbeEndsTheRun) {
  CScratchDir dir;
  CScratchDb db(CScratchDb::TPL_EMPTY);
  // A store user who may read only some columns of edge.
  const std::string reader = db.name() + "_reader";
  // The revoke must come before the grant on edgeid, since taking select away from a table takes
  // it from its columns as well. What remains lets the user read edgeid, but not select every
  // column.
  db.query("create role " + reader + " login; grant select, insert, update on all tables in schema public to " +
           reader + "; grant usage on all sequences in schema public to " + reader + "; revoke select on edge from " +
           reader + "; grant select (edgeid) on edge to " + reader);
  const std::string path =
      dir.write("in.xml", torvexDocument(nodeset("agent", "Agent", {node("a")}),
                                         graph("agent", "agent", {edge("a", "a", {property("edgeStrength", "0.5")})})));
  CImportRun run = importFile(db.name(), path, {"-h", host(), "-u", reader});
  EXPECT_EQ(run.status, 1) << run.out;
  const std::string tail =
      "a\na **** a\nError executing query select * from edge limit 1\nERROR:  permission denied for table edge\n";
  // The smaller of the two sizes keeps the start in range, so short output fails the comparison
  // instead of throwing.
  EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), tail.size())), tail) << run.out;
  // The node a was already printed when the probe failed, yet neither it nor the document is in
  // the store: the run leaves nothing behind.
  EXPECT_EQ(db.query("select count(*) from document"), (Rows{{"0"}}));
  EXPECT_EQ(nodeRows(db), Rows{});
  EXPECT_EQ(edgeRows(db), Rows{});
  // The role would outlive the scratch database, and it cannot be dropped while it holds grants,
  // so those go first. The checks above are EXPECT, which let the test reach this line when they
  // fail.
  db.query("drop owned by " + reader + "; drop role " + reader);
}

// A property name is matched to a column as SQL reads it: unquoted names fold to lower case,
// quoted ones keep their letters. The four edges try this on the type, the identifier and the
// ends.
TEST(ImportMerge, EdgePropertiesThatNameTheFixedColumns) {
  CScratchDir dir;
  CScratchDb db(CScratchDb::TPL_EMPTY);
  const std::string path = dir.write(
      "in.xml", torvexDocument(nodeset("agent", "Agent", {node("a"), node("b"), node("c")}),
                               graph("agent", "agent",
                                     {// Another spelling of the type column gives the type...
                                      edge("a", "b", {property("edgetype", "likes")}),
                                      // ...unless edgeType itself is there too.
                                      edge("a", "c", {property("EDGETYPE", "other"), property("edgeType", "knows")}),
                                      // The identifier and the ends are the edge's own.
                                      edge("b", "a",
                                           {property("sourceID", "zzz"), property("EDGEID", "qqq"),
                                            property("&quot;targetid&quot;", "t"), property("edgeConfidence", "1")}),
                                      // A quoted name keeps its letter case, so this names no column.
                                      edge("b", "c", {property("&quot;edgeType&quot;", "nope")})})));
  CImportRun run = importFile(db.name(), path, {"-h", host()});
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string unused =
      " of edge b_Agent2Agent_a is not stored: the edge's identifier and ends are set by the import\n";
  // The three notes come after the line of the edge they belong to, in file order and with the
  // names spelled as in the file, quotes included. The quoted edgeType on the last edge matches no
  // column and is dropped without a note.
  const std::string lines = "a\tAgent\tb\tAgent\na\tAgent\tc\tAgent\nb\tAgent\ta\tAgent\nProperty sourceID" + unused +
                            "Property EDGEID" + unused + "Property \"targetid\"" + unused +
                            "b\tAgent\tc\tAgent\nDone \n";
  const std::size_t at = run.out.find("a\tAgent\tb\tAgent\n");
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(at), lines);
  // The type given as edgetype shows in a_likes_b. From a to c, knows wins although EDGETYPE
  // stands before it, and b to c falls back to Agent2Agent.
  EXPECT_EQ(edgeRows(db), (Rows{{"a_knows_c", "a", "c", "knows", "", ""},
                                {"a_likes_b", "a", "b", "likes", "", ""},
                                {"b_Agent2Agent_a", "b", "a", "Agent2Agent", "", "1"},
                                {"b_Agent2Agent_c", "b", "c", "Agent2Agent", "", ""}}));
}

}  // namespace
