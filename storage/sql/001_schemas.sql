-- The databases the storage server names in Kestrin.ini are schemas of one PostgreSQL database:
-- a connection to database X works in schema x (lower case), and Db.dbo.Table names Db.Table.
--   vyronline   the main game database (VyrOnlineDB) and the account tables (MeVyrOnlineDB, the
--               same database by default)
--   vyrevent    events (EventDB)
--   vyrranking  rankings (RankingDB)
--   battlecore  the cross-server battlefield's copy of the account data
-- Conventions for the files that follow (numbered, each safe to apply again):
--   tables: CREATE TABLE IF NOT EXISTS, columns added with ALTER TABLE ... ADD COLUMN IF NOT EXISTS;
--   seed rows: INSERT ... ON CONFLICT DO NOTHING;
--   procedures: CREATE OR REPLACE FUNCTION name(...) RETURNS TABLE (...) or void; the statements
--   call them as "EXEC name args", which becomes SELECT * FROM name(args). Give parameters the types
--   integer, bigint, double precision and varchar: number literals and bound texts resolve to them.
CREATE SCHEMA IF NOT EXISTS vyronline;
CREATE SCHEMA IF NOT EXISTS vyrevent;
CREATE SCHEMA IF NOT EXISTS vyrranking;
CREATE SCHEMA IF NOT EXISTS battlecore;
