-- Every day 1900-2100 equals the command line's conversion: its csv output
-- of those days, made by the test script, loaded and compared field by field.
\getenv csv QV_EVERY_DAY_CSV
\getenv expected_days QV_EVERY_DAY_COUNT
CREATE TABLE command_line (miladi date, weekday text, hegira text, month text, calendar text,
  error text);
COPY command_line FROM :'csv' WITH (FORMAT csv, HEADER true);
SELECT count(*) = :expected_days AS every_day_converted,
  min(miladi) AS first, max(miladi) AS last, count(DISTINCT miladi) AS days
  FROM command_line;
SELECT count(*) AS differ FROM command_line c, LATERAL hegira(c.miladi) AS h
  WHERE to_char(h.year, 'FM0000') || '-' || to_char(h.month, 'FM00') || '-' ||
        to_char(h.day, 'FM00') <> c.hegira
     OR h.weekday <> c.weekday OR h.month_name <> c.month;
-- hegira_text gives the command line's csv record too.
SELECT count(*) AS differ FROM command_line c
  WHERE hegira_text(c.miladi, 'csv') <> concat_ws(',', to_char(c.miladi, 'YYYY-MM-DD'), c.weekday, c.hegira, c.month,
                                                   c.calendar, coalesce(c.error, ''));
DROP TABLE command_line;
