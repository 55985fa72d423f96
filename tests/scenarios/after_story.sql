-- base: base/started_stage1.sql
-- Both endings reached: the title offers the after-story.
UPDATE kv SET value = 1 WHERE key IN ('normalEndingFlag', 'trueEndingFlag');
