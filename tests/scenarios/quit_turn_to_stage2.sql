-- base: quit_turn_to_stage3.sql
-- Stage 1 with the spoon taken; the organ's melody still to be played.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event404c', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event416a', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event426a', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_11', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_16', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_3', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_9', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('itemBoxCount', 'int', 2);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('message427Flag', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('message434Flag', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('messageProgress', 'int', 418);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('stageProgress', 'int', 1);
DELETE FROM kv WHERE key = 'ItemBoxNo3';
DELETE FROM kv WHERE key = 'ItemBoxNo4';
DELETE FROM kv WHERE key = 'ItemBoxNo5';
DELETE FROM kv WHERE key = 'ItemBoxNo6';
