-- Refusals become errors with SQLSTATEs and the command line's reasons;
-- none of them ends the session.
\set VERBOSITY sqlstate
-- 12 and 13 December 1469 are 3 and 4 December of the Julian calendar the
-- program reads: days where the reckoning is out of step.
SELECT hegira('1469-12-12');
SELECT hegira('1469-12-13');
SELECT hegira('10000-01-01');
SELECT hegira('infinity');
SELECT hegira('-infinity');
SELECT hegira('5874897-12-31');
SELECT hegira_text('10000-01-01');
SELECT hegira_text('2024-03-15', 'xml');
SELECT hegira('2024-03-15', 'no-such-calendar');
SELECT * FROM miladi_dates(1445, 13, 1);
SELECT * FROM miladi_dates(1445, 9, 31);
SELECT * FROM miladi_dates(1445, 9, 0);
\set VERBOSITY default
SELECT hegira('1469-12-12');
SELECT hegira('10000-01-01');
SELECT hegira('infinity');
SELECT * FROM miladi_dates(1445, 13, 1);
SELECT hegira_text('2024-03-15', 'xml');
SELECT hegira('2024-03-15', 'no-such-calendar');
-- The session still works.
SELECT hegira('2024-03-15');
