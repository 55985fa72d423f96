-- base: base/started_stage1.sql
-- Both endings reached, and an item box left from the old game.
UPDATE kv SET value = 1 WHERE key IN ('normalEndingFlag', 'trueEndingFlag');
UPDATE kv SET value = 2 WHERE key = 'itemBoxCount';
INSERT INTO kv(key, type, value) VALUES ('ItemBoxNo1', 'string', 'item4_5');
INSERT INTO kv(key, type, value) VALUES ('ItemBoxNo2', 'string', 'item4_3');
