-- The functions on ordinary days: the composite, its fields, the text
-- forms, NULL in and NULL out.
CREATE EXTENSION quorvantel;
SELECT hegira('2024-03-15');
SELECT (hegira(d)).* FROM (VALUES (DATE '4713-11-24 BC'), ('1582-10-15'), ('2000-02-29'),
  ('9999-12-31')) AS days(d);
-- A date is proleptic Gregorian; before 15 October 1582 the program reads
-- the Julian date of the same day, so these two are consecutive days.
SELECT hegira('1582-10-14'), hegira('1582-10-15');
SELECT hegira_text('2024-03-15'), hegira_text('2024-03-15', 'text');
SELECT hegira_text('2024-03-15', 'csv'), hegira_text('2024-03-15', 'json');
SELECT hegira(NULL::date) IS NULL AS null_date, hegira('2024-03-15', NULL) IS NULL AS null_calendar,
  hegira_text(NULL) IS NULL AS null_text, hegira_text('2024-03-15', NULL) IS NULL AS null_format,
  (SELECT count(*) FROM miladi_dates(1445, 9, NULL)) AS null_day;
-- Every function may run in parallel workers and be folded by the planner.
SELECT p.proname, pg_get_function_identity_arguments(p.oid), p.provolatile, p.proisstrict,
  p.proparallel
  FROM pg_proc p JOIN pg_depend d ON d.objid = p.oid
  JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'quorvantel'
  ORDER BY 1, 2;
