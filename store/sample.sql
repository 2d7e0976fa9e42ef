-- A small network for the demo and the tests: nodes of all nine classes,
-- values with quotes, backslashes, tabs, bytes above 127 (the store keeps
-- text as bytes) and character-reference runs, well-formed or not; edges of
-- several types, two documents and one alias.
--
-- Around the centre ab'c: within one hop lie a_mira and k_weaving; within two
-- also a_jon, o_guild, x_trade, ro_master and t_dye.

INSERT INTO node (nodeID, nodeType) VALUES
    ('a_mira', 'Agent'),
    ('a_jon', 'Agent'),
    ('ab''c', 'Agent'),
    ('a_blank', 'Agent'),
    ('k_weaving', 'Skill'),
    ('k_latin', 'Skill'),
    ('r_loom', 'Resource'),
    ('t_dye', 'Task'),
    ('o_guild', 'Organization'),
    ('l_harbour', 'Location'),
    ('e_fair', 'Event'),
    ('x_trade', 'Action'),
    ('ro_master', 'Role');

INSERT INTO Agent (nodeID, name, description, title, affiliation, email) VALUES
    ('a_mira', 'Mira O''Neill', E'keeps the pattern book in C:\\guild\\books', 'Master', E'Caf\xe9 des Tisserands', 'mira@example.org'),
    ('a_jon', 'Jon', E'dyer\tand carter', NULL, '', NULL),
    ('ab''c', 'A. B''C', NULL, 'Apprentice', NULL, NULL),
    ('a_blank', '', NULL, NULL, NULL, NULL);

INSERT INTO Skill (nodeID, name, description, field, level) VALUES
    ('k_weaving', 'Weaving', E'warp\tand weft', 'craft', '3'),
    ('k_latin', E'Lat\xedn', 'reading the old charters', 'letters', NULL);

INSERT INTO Resource (nodeID, name, description, kind, quantity) VALUES
    ('r_loom', 'Loom', E'the \\big\\ loom', 'tool', '2');

INSERT INTO Task (nodeID, name, description, status, due) VALUES
    ('t_dye', 'Dye the wool', NULL, 'open', '1-1-1970');

INSERT INTO Organization (nodeID, name, description, sector, country) VALUES
    ('o_guild', E'Weavers\xe2\x80\x99 Guild', 'the town guild', 'textiles', E'K\xf6ln');

INSERT INTO Location (nodeID, name, description, latitude, longitude) VALUES
    ('l_harbour', 'Harbour', NULL, '50.94', '6.96');

INSERT INTO Event (nodeID, name, description, happened, place) VALUES
    ('e_fair', 'Cloth fair', 'yearly', '1-1-1970', 'l_harbour');

INSERT INTO Action (nodeID, name, description, verb) VALUES
    ('x_trade', 'Trade', NULL, 'sells');

INSERT INTO Role (nodeID, name, description, rank) VALUES
    ('ro_master', 'Master weaver', 'runs a workshop', '1');

INSERT INTO edgetypes (edgetype, sourcenodetype, targetnodetype) VALUES
    ('knows', 'Agent', 'Agent'),
    ('hasSkill', 'Agent', 'Skill'),
    ('memberOf', 'Agent', 'Organization'),
    ('attends', 'Agent', 'Event'),
    ('performs', 'Agent', 'Action'),
    ('plays', 'Agent', 'Role'),
    ('assigned', 'Agent', 'Task'),
    ('requires', 'Task', 'Skill'),
    ('uses', 'Task', 'Resource'),
    ('locatedAt', 'Organization', 'Location');

INSERT INTO edge (edgeID, sourceID, targetID, edgeType, edgeStrength, edgeConfidence) VALUES
    ('a_mira_knows_a_jon', 'a_mira', 'a_jon', 'knows', '1', '0.9'),
    ('ab''c_knows_a_mira', 'ab''c', 'a_mira', 'knows', '2', 'high'),
    ('a_mira_hasSkill_k_weaving', 'a_mira', 'k_weaving', 'hasSkill', '0.5', '1'),
    ('ab''c_hasSkill_k_weaving', 'ab''c', 'k_weaving', 'hasSkill', '1', NULL),
    ('a_jon_hasSkill_k_latin', 'a_jon', 'k_latin', 'hasSkill', 'strong', ''),
    ('a_mira_memberOf_o_guild', 'a_mira', 'o_guild', 'memberOf', '1', '1'),
    ('a_jon_attends_e_fair', 'a_jon', 'e_fair', 'attends', '3', '0.5'),
    ('a_mira_performs_x_trade', 'a_mira', 'x_trade', 'performs', '1', '1'),
    ('a_mira_plays_ro_master', 'a_mira', 'ro_master', 'plays', '1', '1'),
    ('a_jon_assigned_t_dye', 'a_jon', 't_dye', 'assigned', '1', '1'),
    ('t_dye_requires_k_weaving', 't_dye', 'k_weaving', 'requires', '0.25', '1'),
    ('t_dye_uses_r_loom', 't_dye', 'r_loom', 'uses', '1', '1'),
    ('o_guild_locatedAt_l_harbour', 'o_guild', 'l_harbour', 'locatedAt', '1', '1'),
    ('a_jon_knows_a_mira', 'a_jon', 'a_mira', 'knows', '0.5', '"&#x41;" &#xZZ;');

INSERT INTO document (name, type, filename, date) VALUES
    ('interviews.xml', 'file', 'interviews.xml', '1-1-1970'),
    ('minutes.xml', 'file', 'minutes.xml', '1-1-1970');

-- Document 1 names four nodes, document 2 four others and a_mira again.
INSERT INTO node2document (nodeID, documentID) VALUES
    ('a_mira', 1), ('a_jon', 1), ('k_latin', 1), ('o_guild', 1),
    ('ab''c', 2), ('t_dye', 2), ('r_loom', 2), ('e_fair', 2), ('a_mira', 2);

INSERT INTO nodealias (alias, nodeID) VALUES
    ('mira', 'a_mira');
