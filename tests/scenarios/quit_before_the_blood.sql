-- base: quit_before_the_knife.sql
-- Stage 3 with the knife and the chalice, no blood in it yet.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo4', 'string', 'item4_20');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('ItemBoxNo5', 'string', 'item4_24');
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_20', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_24', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('itemBoxCount', 'int', 5);
