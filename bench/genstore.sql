-- Fills an empty store (store/schema.sql) with a generated network, for the
-- benchmarks:
--
--   psql -v nodes=100000 -v edges=1000000 -f bench/genstore.sql
--
-- Node i (from 0) is "n<i>", of the node type i mod 9 in nodetype's order,
-- with a name, a description and one column of its own type. Edge k runs
-- from node s = k mod nodes to node (s + 1 + (k div nodes) * 9973) mod nodes,
-- so that no two edges share both ends while edges is at most ten times
-- nodes; its type, one of the 81 ordered pairs of node types, follows from
-- its ends. Every edge has a strength and a confidence.
\set ON_ERROR_STOP on

BEGIN;

CREATE TEMP TABLE gen_type (k integer PRIMARY KEY, name text NOT NULL) ON COMMIT DROP;
INSERT INTO gen_type VALUES
    (0, 'Agent'), (1, 'Skill'), (2, 'Resource'), (3, 'Task'), (4, 'Organization'),
    (5, 'Location'), (6, 'Event'), (7, 'Action'), (8, 'Role');

INSERT INTO node (nodeID, nodeType)
    SELECT 'n' || i, t.name FROM generate_series(0, :nodes - 1) i JOIN gen_type t ON t.k = i % 9;

CREATE TEMP VIEW gen_node AS
    SELECT i, 'n' || i AS id, 'node ' || i AS name, 'generated node number ' || i AS description
    FROM generate_series(0, :nodes - 1) i;

INSERT INTO Agent (nodeID, name, description, affiliation)
    SELECT id, name, description, 'team ' || (i % 97) FROM gen_node WHERE i % 9 = 0;
INSERT INTO Skill (nodeID, name, description, field)
    SELECT id, name, description, 'field ' || (i % 31) FROM gen_node WHERE i % 9 = 1;
INSERT INTO Resource (nodeID, name, description, kind)
    SELECT id, name, description, 'kind ' || (i % 13) FROM gen_node WHERE i % 9 = 2;
INSERT INTO Task (nodeID, name, description, status)
    SELECT id, name, description, 'open' FROM gen_node WHERE i % 9 = 3;
INSERT INTO Organization (nodeID, name, description, sector)
    SELECT id, name, description, 'sector ' || (i % 11) FROM gen_node WHERE i % 9 = 4;
INSERT INTO Location (nodeID, name, description, latitude)
    SELECT id, name, description, ((i % 180) - 90)::text FROM gen_node WHERE i % 9 = 5;
INSERT INTO Event (nodeID, name, description, happened)
    SELECT id, name, description, '1-1-1970' FROM gen_node WHERE i % 9 = 6;
INSERT INTO Action (nodeID, name, description, verb)
    SELECT id, name, description, 'verb ' || (i % 17) FROM gen_node WHERE i % 9 = 7;
INSERT INTO Role (nodeID, name, description, rank)
    SELECT id, name, description, (i % 5)::text FROM gen_node WHERE i % 9 = 8;

INSERT INTO edgetypes (edgetype, sourcenodetype, targetnodetype)
    SELECT s.name || '2' || t.name, s.name, t.name FROM gen_type s, gen_type t;

INSERT INTO edge (edgeID, sourceID, targetID, edgeType, edgeStrength, edgeConfidence)
    SELECT 'e' || e.k, 'n' || e.s, 'n' || e.t, st.name || '2' || tt.name,
           ((e.k % 50) / 10.0)::numeric(3, 1)::text, ((e.k % 7) / 7.0)::numeric(4, 3)::text
    FROM (SELECT k, k % :nodes AS s, (k % :nodes + 1 + (k / :nodes) * 9973) % :nodes AS t
          FROM generate_series(0::bigint, :edges - 1) k) e
    JOIN gen_type st ON st.k = e.s % 9
    JOIN gen_type tt ON tt.k = e.t % 9;

COMMIT;
ANALYZE;
