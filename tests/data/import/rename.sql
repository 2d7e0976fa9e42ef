-- x is a skill, so the file's agent x cannot be stored under that name.
INSERT INTO node VALUES ('x', 'Skill');
INSERT INTO skill (nodeid, name) VALUES ('x', 'X');
