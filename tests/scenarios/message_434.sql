-- base: base/started_stage1.sql
-- Stage 2: room 6's altar is open, its statue not yet taken.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('stageProgress', 'int', 2);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_3', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event416a', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event426a', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('message434Flag', 'bool', 1);
