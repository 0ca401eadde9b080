-- The functions of version 1.0. A PostgreSQL date is a day of the proleptic
-- Gregorian calendar; each is converted exactly, through its day count, to
-- the Miladi date the program reads (Julian before 15 October 1582).
\echo Use "CREATE EXTENSION quorvantel" to load this file. \quit

-- The composite type lives in a schema of its own, a member of the extension;
-- the functions live in the extension's schema.
CREATE SCHEMA quorvantel;

CREATE TYPE quorvantel.hegira_date AS (
  year int,
  month int,
  day int,
  weekday text,
  month_name text
);

CREATE FUNCTION @extschema@.hegira(d date) RETURNS quorvantel.hegira_date
  AS 'MODULE_PATHNAME', 'qv_hegira'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION @extschema@.hegira(d date, calendar text) RETURNS quorvantel.hegira_date
  AS 'MODULE_PATHNAME', 'qv_hegira_in'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION @extschema@.hegira_text(d date, format text DEFAULT 'iso') RETURNS text
  AS 'MODULE_PATHNAME', 'qv_hegira_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION @extschema@.miladi_dates(year int, month int, day int,
                                         calendar text DEFAULT 'quorvantel')
  RETURNS SETOF date
  AS 'MODULE_PATHNAME', 'qv_miladi_dates'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 2;
