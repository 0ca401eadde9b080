-- Version 1.0 installed and brought to 1.1 by the upgrade script: the same
-- objects as a new installation.
DROP EXTENSION quorvantel;
CREATE EXTENSION quorvantel VERSION '1.0';
SELECT extversion FROM pg_extension WHERE extname = 'quorvantel';
SELECT obj_description('hegira(date)'::regprocedure, 'pg_proc') IS NULL AS no_comment;
ALTER EXTENSION quorvantel UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'quorvantel';
SELECT obj_description('hegira(date)'::regprocedure, 'pg_proc');
SELECT hegira('2024-03-15');
-- Dropping the extension removes its schema and type.
DROP EXTENSION quorvantel;
SELECT count(*) FROM pg_namespace WHERE nspname = 'quorvantel';
CREATE EXTENSION quorvantel;
SELECT extversion FROM pg_extension WHERE extname = 'quorvantel';
