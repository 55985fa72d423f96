-- base: quit_while_the_altar_turns.sql
-- Stage 3 with the hammer and the nail put together, the wall of room 7 still standing.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo1', 'string', 'item4_1');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo10', 'string', 'item4_16');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo11', 'string', 'item4_12b');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo12', 'string', 'item4_10');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo2', 'string', 'item4_3');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo3', 'string', 'item4_17');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo4', 'string', 'item4_7b');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo5', 'string', 'item4_18');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo6', 'string', 'item4_6');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo7', 'string', 'item4_5');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo8', 'string', 'item4_8');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo9', 'string', 'item4_15');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event411button1', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event411button2', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event411button3', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event411button4', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event422a', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event422b', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event436item4_18', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_13', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('itemBoxCount', 'int', 11);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('message440Flag', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('messageProgress', 'int', 443);
