-- base: quit_turn_to_stage3.sql
-- Stage 2, the medal still in its place in room 6.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event426a', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_11', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_16', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_3', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('itemBoxCount', 'int', 3);
DELETE FROM kv WHERE key = 'ItemBoxNo4';
DELETE FROM kv WHERE key = 'ItemBoxNo5';
DELETE FROM kv WHERE key = 'ItemBoxNo6';
