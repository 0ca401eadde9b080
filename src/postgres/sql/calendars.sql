-- Every calendar of the table gives the day's Hegira date; they differ by a
-- day or two at most around 2024.
SELECT c AS calendar, (hegira('2024-03-15', c)).*
  FROM unnest(ARRAY['quorvantel', 'umm-al-qura', 'civil', 'astronomical-icu', 'tabular',
                    'tabular-thursday']) AS c;
-- hegira(d, 'quorvantel') is hegira(d).
SELECT count(*) FILTER (WHERE hegira(d::date, 'quorvantel') IS DISTINCT FROM hegira(d::date)) AS differ
  FROM generate_series(DATE '2020-01-01', DATE '2029-12-31', '1 day') AS d;
-- Outside a calendar's years, its own reason.
\set VERBOSITY sqlstate
SELECT hegira('1800-01-01', 'umm-al-qura');
\set VERBOSITY default
SELECT hegira('1800-01-01', 'umm-al-qura');
