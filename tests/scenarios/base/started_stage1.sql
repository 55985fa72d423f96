-- A game started earlier and left in stage 1 on room 1's main view, with nothing selected.
INSERT INTO kv(key, type, value) VALUES ('member', 'bool', 1);
INSERT INTO kv(key, type, value) VALUES ('storyProgress', 'int', 0);
INSERT INTO kv(key, type, value) VALUES ('stageProgress', 'int', 1);
INSERT INTO kv(key, type, value) VALUES ('messageProgress', 'int', 401);
INSERT INTO kv(key, type, value) VALUES ('selectItem', 'string', 'NULL');
INSERT INTO kv(key, type, value) VALUES ('itemBoxCount', 'int', 0);
INSERT INTO kv(key, type, value) VALUES ('event428b', 'bool', 1);
INSERT INTO kv(key, type, value) VALUES ('event448a', 'bool', 1);
INSERT INTO kv(key, type, value) VALUES ('event437a', 'bool', 1);
INSERT INTO kv(key, type, value) VALUES ('event427item4_16opened', 'bool', 0);
INSERT INTO kv(key, type, value) VALUES ('event427item4_19opened', 'bool', 0);
INSERT INTO kv(key, type, value) VALUES ('item4_3', 'bool', 0);
INSERT INTO kv(key, type, value) VALUES ('normalEndingFlag', 'bool', 0);
INSERT INTO kv(key, type, value) VALUES ('trueEndingFlag', 'bool', 0);
INSERT INTO kv(key, type, value) VALUES ('adCheckFlag', 'bool', 0);
