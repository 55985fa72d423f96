-- base: quit_while_the_spoon_works.sql
-- Stage 3, the drawer of room 4 open, the fragment still in it.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo2', 'string', 'item4_9');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo3', 'string', 'item4_3');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo4', 'string', 'item4_11');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo5', 'string', 'item4_17');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo6', 'string', 'item4_7');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo7', 'string', 'item4_18');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo8', 'string', 'item4_19');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo9', 'string', 'item4_4');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event408a', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_4', 'bool', 1);
