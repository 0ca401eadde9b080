-- miladi_dates gives back the day of each Hegira date, in every calendar.
SELECT * FROM miladi_dates(1445, 9, 5);
SELECT * FROM miladi_dates(1445, 9, 5, 'civil');
-- Each day of 1990-2030 is among the Miladi dates of its Hegira date.
SELECT c AS calendar, count(*) AS days,
  count(*) FILTER (WHERE d NOT IN (SELECT miladi_dates((h).year, (h).month, (h).day, c)))
    AS not_found
  FROM unnest(ARRAY['quorvantel', 'umm-al-qura', 'civil', 'astronomical-icu', 'tabular',
                    'tabular-thursday']) AS c,
  LATERAL (SELECT d::date AS d, hegira(d::date, c) AS h
           FROM generate_series(DATE '1990-01-01', DATE '2030-12-31', '1 day') AS d) AS days
  GROUP BY c ORDER BY c;
-- Day 30 of a month of 29 days (Safar, in the tabular calendar) has no
-- Miladi date: no rows; day 30 of Ramadan has one.
SELECT count(*) FROM miladi_dates(1445, 2, 30, 'tabular');
SELECT * FROM miladi_dates(1445, 9, 30, 'tabular');
