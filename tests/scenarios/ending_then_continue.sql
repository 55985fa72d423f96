-- base: base/started_stage1.sql
-- The last step before the normal ending is done: the door of room 3 leads out.
INSERT INTO kv(key, type, value) VALUES ('event446a', 'bool', 0);
