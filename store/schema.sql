-- Stand-in for the network store: the tables, columns and stored functions
-- that torvexdump and torvexload rely on, keyed for some 100,000 nodes and
-- 1,000,000 edges. Names are unquoted, so they fold to lower case.

-- One row per node type; the first column is the type's name, which is also
-- the name of the table holding that type's nodes. Read in insertion order.
CREATE TABLE nodetype (
    name        text PRIMARY KEY,
    description text
);

INSERT INTO nodetype (name, description) VALUES
    ('Agent', 'people'),
    ('Skill', 'knowledge and skills'),
    ('Resource', 'resources'),
    ('Task', 'tasks'),
    ('Organization', 'organizations'),
    ('Location', 'places'),
    ('Event', 'events'),
    ('Action', 'actions'),
    ('Role', 'roles');

CREATE TABLE node (
    nodeID   text PRIMARY KEY,
    nodeType text NOT NULL
);

-- Class tables: the id first, then name; every other column may be NULL.
CREATE TABLE Agent (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    title       text,
    affiliation text,
    email       text
);

CREATE TABLE Skill (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    field       text,
    level       text
);

CREATE TABLE Resource (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    kind        text,
    quantity    text
);

CREATE TABLE Task (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    status      text,
    due         text
);

CREATE TABLE Organization (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    sector      text,
    country     text
);

CREATE TABLE Location (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    latitude    text,
    longitude   text
);

CREATE TABLE Event (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    happened    text,
    place       text
);

CREATE TABLE Action (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    verb        text
);

CREATE TABLE Role (
    nodeID      text PRIMARY KEY,
    name        text NOT NULL,
    description text,
    rank        text
);

-- Edge types name the node types of their two ends. No column here shares a
-- name with a column of edge other than edgetype, so a join of the two can
-- name edge's columns unqualified.
CREATE TABLE edgetypes (
    edgetype       text PRIMARY KEY,
    sourcenodetype text NOT NULL,
    targetnodetype text NOT NULL
);
CREATE INDEX edgetypes_ends ON edgetypes (sourcenodetype, targetnodetype);

-- Edge ends are node ids as the importer reads them from its file, so they
-- carry no reference to node. Strength and confidence are free text.
CREATE TABLE edge (
    edgeID         text PRIMARY KEY,
    sourceID       text NOT NULL,
    targetID       text NOT NULL,
    edgeType       text NOT NULL,
    edgeStrength   text,
    edgeConfidence text
);
CREATE INDEX edge_source ON edge (sourceID);
CREATE INDEX edge_target ON edge (targetID);
CREATE INDEX edge_type ON edge (edgeType);

CREATE TABLE document (
    documentID integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name       text,
    type       text,
    filename   text,
    date       date
);
CREATE INDEX document_name ON document (name);

-- A node may be linked to one document more than once.
CREATE TABLE node2document (
    nodeID     text NOT NULL,
    documentID integer NOT NULL
);
CREATE INDEX node2document_document ON node2document (documentID);
CREATE INDEX node2document_node ON node2document (nodeID);

-- Other names under which a node is known.
CREATE TABLE nodealias (
    alias  text PRIMARY KEY,
    nodeID text NOT NULL
);

-- The id under which the store keeps the node of an id: the aliased node,
-- else the id itself. Scalar, so that it can stand in a WHERE clause.
CREATE FUNCTION get_canonical(id text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT a.nodeID FROM nodealias a WHERE a.alias = id), id)
$$;

-- The seed nodes and every node within steps hops of them, along edges in
-- either direction. Seeds that are no node give nothing.
CREATE FUNCTION neighbourhood(seeds text[], steps integer)
RETURNS TABLE (nodeid text)
LANGUAGE sql STABLE AS $$
    WITH RECURSIVE reach(id, hops) AS (
        SELECT n.nodeID, 0 FROM node n WHERE n.nodeID = ANY (seeds)
      UNION
        SELECT l.b, r.hops + 1
        FROM reach r
        JOIN (SELECT e.sourceID AS a, e.targetID AS b FROM edge e
              UNION ALL
              SELECT e.targetID, e.sourceID FROM edge e) l ON l.a = r.id
        WHERE r.hops < steps
    )
    SELECT DISTINCT id FROM reach
$$;

CREATE FUNCTION egonet(centre text, distance integer)
RETURNS TABLE (nodeid text)
LANGUAGE sql STABLE AS $$
    SELECT * FROM neighbourhood(ARRAY[centre], distance)
$$;

-- Grows the network from the nodes of the view fullnetwork_internal, which
-- the exporter creates just before calling this. plpgsql resolves the view
-- only when called, so the function exists before the view does.
CREATE FUNCTION fullnetwork(steps integer)
RETURNS TABLE (nodeid text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN QUERY
        SELECT g.nodeid
        FROM neighbourhood(ARRAY(SELECT f.nodeID FROM fullnetwork_internal f), steps) g;
END
$$;
