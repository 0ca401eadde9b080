-- Refusals become errors with SQLSTATEs and the command line's reasons;
-- none of them ends the session.
\set VERBOSITY sqlstate
SELECT hegira('1469-12-31');
-- 9 January 1470 is 31 December 1469 of the Julian calendar the program reads.
SELECT hegira('1470-01-09');
SELECT hegira('2912-01-01');
SELECT hegira('infinity');
SELECT hegira('-infinity');
SELECT hegira('4713-01-01 BC');
SELECT hegira('5874897-12-31');
SELECT hegira_text('1000-01-01');
SELECT hegira_text('2024-03-15', 'xml');
SELECT hegira('2024-03-15', 'no-such-calendar');
SELECT * FROM miladi_dates(1445, 13, 1);
SELECT * FROM miladi_dates(1445, 9, 31);
SELECT * FROM miladi_dates(1445, 9, 0);
\set VERBOSITY default
SELECT hegira('1469-12-31');
-- 9 January 1470 is 31 December 1469 of the Julian calendar the program reads.
SELECT hegira('infinity');
SELECT * FROM miladi_dates(1445, 13, 1);
SELECT hegira_text('2024-03-15', 'xml');
SELECT hegira('2024-03-15', 'no-such-calendar');
-- The session still works.
SELECT hegira('2024-03-15');
