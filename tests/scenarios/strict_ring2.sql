-- base: base/started_stage1.sql
-- Moved on to stage 2 with the chalice found.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('stageProgress', 'int', 2);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_3', 'bool', 1);
