-- A started game at stage 1: the first-run values that matter, member set.
INSERT INTO kv VALUES ('member', 'bool', 1), ('storyProgress', 'int', 0),
  ('stageProgress', 'int', 1), ('messageProgress', 'int', 1), ('selectItem', 'string', 'NULL'),
  ('itemBoxCount', 'int', 0), ('item4_1', 'bool', 0), ('event428b', 'bool', 1),
  ('event448a', 'bool', 1), ('normalEndingFlag', 'bool', 0), ('trueEndingFlag', 'bool', 0);
