-- base: base/started_stage1.sql
-- Seven items held in stage 1: the stave, the atomizer and the paper scrap among them.
UPDATE kv SET value = 7 WHERE key = 'itemBoxCount';
INSERT INTO kv VALUES ('ItemBoxNo1', 'string', 'item4_1'), ('ItemBoxNo2', 'string', 'item4_7'),
  ('ItemBoxNo3', 'string', 'item4_5'), ('ItemBoxNo4', 'string', 'item4_9'),
  ('ItemBoxNo5', 'string', 'item4_11'), ('ItemBoxNo6', 'string', 'item4_14'),
  ('ItemBoxNo7', 'string', 'item4_22'), ('item4_7', 'bool', 1), ('item4_22', 'bool', 1);
