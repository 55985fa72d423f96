-- base: handle_in_either_order.sql
-- Stage 3, the clock of room 3 not yet answered: the black candle still behind its door.
UPDATE kv SET value = 1 WHERE key IN ('event402a', 'event402b');
UPDATE kv SET value = 0 WHERE key = 'item4_17';
UPDATE kv SET value = 'item4_18' WHERE key = 'ItemBoxNo6';
DELETE FROM kv WHERE key = 'ItemBoxNo8';
UPDATE kv SET value = 7 WHERE key = 'itemBoxCount';
UPDATE kv SET value = 436 WHERE key = 'messageProgress';
