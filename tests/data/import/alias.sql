-- The store knows the agent a also as ann and the skill k also as kay, and
-- every document link must name a node.
INSERT INTO node VALUES ('a', 'Agent'), ('k', 'Skill');
INSERT INTO agent (nodeid, name) VALUES ('a', 'Ann');
INSERT INTO skill (nodeid, name) VALUES ('k', 'K');
INSERT INTO nodealias VALUES ('ann', 'a'), ('kay', 'k');
ALTER TABLE node2document ADD FOREIGN KEY (nodeid) REFERENCES node;
