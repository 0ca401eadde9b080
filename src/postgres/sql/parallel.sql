-- Ten million dates converted by parallel workers under a Gather node give
-- the serial result.
CREATE UNLOGGED TABLE t AS
  SELECT DATE '1500-01-01' + (i % 500000)::int AS d FROM generate_series(1, 10000000) AS i;
ANALYZE t;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET max_parallel_workers_per_gather = 4;
EXPLAIN (COSTS OFF) SELECT count(*), sum((hegira(d)).day) FROM t;
-- The workers really run: EXPLAIN ANALYZE counts those launched.
CREATE FUNCTION workers_launched(query text) RETURNS int LANGUAGE plpgsql AS $$
DECLARE plan json;
BEGIN
  EXECUTE 'EXPLAIN (ANALYZE, FORMAT JSON) ' || query INTO plan;
  RETURN (plan -> 0 -> 'Plan' -> 'Plans' -> 0 ->> 'Workers Launched')::int;
END $$;
SELECT workers_launched('SELECT count(*), sum((hegira(d)).day) FROM t') >= 2 AS several_workers;
CREATE TABLE parallel_result AS SELECT count(*) AS n, sum((hegira(d)).day) AS days FROM t;
SET max_parallel_workers_per_gather = 0;
EXPLAIN (COSTS OFF) SELECT count(*), sum((hegira(d)).day) FROM t;
SELECT p.n = s.n AND p.days = s.days AS same_result, p.n
  FROM parallel_result p, (SELECT count(*) AS n, sum((hegira(d)).day) AS days FROM t) AS s;
DROP TABLE t, parallel_result;
DROP FUNCTION workers_launched;
