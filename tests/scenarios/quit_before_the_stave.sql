-- base: handle_in_either_order.sql
-- Stage 2, the counter lock of room 2 open, the stave still behind it.
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event405b', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('event433a', 'bool', 1);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_18', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('item4_7', 'bool', 0);
INSERT OR REPLACE INTO kv(key, type, value) VALUES ('itemBoxCount', 'int', 6);
DELETE FROM kv WHERE key = 'ItemBoxNo7';
DELETE FROM kv WHERE key = 'ItemBoxNo8';
