-- From 1.0 to 1.1: each function says what it converts. A new installation
-- runs 1.0's script and then this one.
\echo Use "ALTER EXTENSION quorvantel UPDATE" to load this file. \quit

COMMENT ON FUNCTION @extschema@.hegira(date) IS
  'the Hegira date of a date (proleptic Gregorian) in this program''s reckoning';
COMMENT ON FUNCTION @extschema@.hegira(date, text) IS
  'the Hegira date of a date (proleptic Gregorian) in the calendar named';
COMMENT ON FUNCTION @extschema@.hegira_text(date, text) IS
  'the command line''s record of a date''s conversion: iso, text, csv or json';
COMMENT ON FUNCTION @extschema@.miladi_dates(int, int, int, text) IS
  'the dates (proleptic Gregorian) whose Hegira date in the calendar named is year/month/day';
