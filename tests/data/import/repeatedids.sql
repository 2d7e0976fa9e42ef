-- The store already holds the edge a_Agent2Agent_b.
INSERT INTO edgetypes VALUES ('Agent2Agent', 'Agent', 'Agent');
INSERT INTO edge (edgeid, sourceid, targetid, edgetype, edgestrength) VALUES ('a_Agent2Agent_b', 'a', 'b', 'Agent2Agent', 'old');
