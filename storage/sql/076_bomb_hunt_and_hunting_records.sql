-- The unfinished bomb hunt board of a character and its game log; the per-day hunting record of a
-- character on each map, and whether the character shows it to others.

CREATE TABLE IF NOT EXISTS vyronline.T_BombHunt (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Score integer NOT NULL DEFAULT 0,
    GameState integer NOT NULL DEFAULT 0,
    TileState varchar(48) NOT NULL DEFAULT '',
    PRIMARY KEY (AccountID, Name)
);

CREATE TABLE IF NOT EXISTS vyronline.T_BombHuntLog (
    id bigserial PRIMARY KEY,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Value integer NOT NULL,
    Kind integer NOT NULL,
    LogDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE OR REPLACE FUNCTION vyronline.YX_BombHuntSetSelect(p_account varchar, p_name varchar)
RETURNS TABLE ("Score" integer, "GameState" integer, "TileState" varchar)
LANGUAGE sql AS $$
    SELECT b.Score, b.GameState, b.TileState FROM vyronline.T_BombHunt b
    WHERE b.AccountID = p_account AND b.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_BombHuntSetSave(p_account varchar, p_name varchar, p_state integer,
                                                        p_score integer, p_tiles varchar)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_BombHunt AS b (AccountID, Name, Score, GameState, TileState)
    VALUES (p_account, p_name, p_score, p_state, left(p_tiles, 48))
    ON CONFLICT (AccountID, Name) DO UPDATE
    SET Score = EXCLUDED.Score, GameState = EXCLUDED.GameState, TileState = EXCLUDED.TileState;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_BombHuntSetDelete(p_account varchar, p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_BombHunt b WHERE b.AccountID = p_account AND b.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_BombHuntLogSetSave(p_account varchar, p_name varchar, p_value integer,
                                                           p_kind integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_BombHuntLog (AccountID, Name, Value, Kind) VALUES (p_account, p_name, p_value, p_kind);
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_HuntingRecord (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    MapIndex integer NOT NULL,
    mYear integer NOT NULL,
    mMonth integer NOT NULL,
    mDay integer NOT NULL,
    CurrentLevel integer NOT NULL DEFAULT 0,
    HuntingAccrueSecond integer NOT NULL DEFAULT 0,
    NormalAccrueDamage bigint NOT NULL DEFAULT 0,
    PentagramAccrueDamage bigint NOT NULL DEFAULT 0,
    HealAccrueValue integer NOT NULL DEFAULT 0,
    MonsterKillCount integer NOT NULL DEFAULT 0,
    AccrueExp bigint NOT NULL DEFAULT 0,
    Class integer NOT NULL DEFAULT 0,
    MaxNormalDamage integer NOT NULL DEFAULT 0,
    MinNormalDamage integer NOT NULL DEFAULT 0,
    MaxPentagramDamage integer NOT NULL DEFAULT 0,
    MinPentagramDamage integer NOT NULL DEFAULT 0,
    GetNormalAccrueDamage integer NOT NULL DEFAULT 0,
    GetPentagramAccrueDamage integer NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name, MapIndex, mYear, mMonth, mDay)
);

CREATE TABLE IF NOT EXISTS vyronline.T_HuntingRecordOpen (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    UserOpen integer NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name)
);

-- The rows as the load procedures return them, with the result columns' names; the minimum pentagram
-- damage is named with a trailing blank.
CREATE OR REPLACE VIEW vyronline.HuntingRecordRow AS
    SELECT r.AccountID AS "AccountID", r.Name AS "Name", r.MapIndex AS "MapIndex", r.mYear AS "mYear",
           r.mMonth AS "mMonth", r.mDay AS "mDay", r.CurrentLevel AS "CurrentLevel",
           r.HuntingAccrueSecond AS "HuntingAccrueSecond", r.NormalAccrueDamage AS "NormalAccrueDamage",
           r.PentagramAccrueDamage AS "PentagramAccrueDamage", r.HealAccrueValue AS "HealAccrueValue",
           r.MonsterKillCount AS "MonsterKillCount", r.AccrueExp AS "AccrueExp", r.Class AS "Class",
           r.MaxNormalDamage AS "MaxNormalDamage", r.MinNormalDamage AS "MinNormalDamage",
           r.MaxPentagramDamage AS "MaxPentagramDamage", r.MinPentagramDamage AS "MinPentagramDamage ",
           r.GetNormalAccrueDamage AS "GetNormalAccrueDamage", r.GetPentagramAccrueDamage AS "GetPentagramAccrueDamage"
    FROM vyronline.T_HuntingRecord r;

CREATE OR REPLACE FUNCTION vyronline.YX_HuntingRecordLoad(p_account varchar, p_name varchar, p_map integer)
RETURNS SETOF vyronline.HuntingRecordRow
LANGUAGE sql AS $$
    SELECT * FROM vyronline.HuntingRecordRow r
    WHERE r."AccountID" = p_account AND r."Name" = p_name AND r."MapIndex" = p_map
    ORDER BY r."mYear" DESC, r."mMonth" DESC, r."mDay" DESC;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_HuntingRecordLoad_Current(p_account varchar, p_name varchar, p_map integer,
                                                                  p_year integer, p_month integer, p_day integer)
RETURNS SETOF vyronline.HuntingRecordRow
LANGUAGE sql AS $$
    SELECT * FROM vyronline.YX_HuntingRecordLoad(p_account, p_name, p_map) r
    WHERE r."mYear" = p_year AND r."mMonth" = p_month AND r."mDay" = p_day;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_HuntingRecordInfoSave(
    p_account varchar, p_name varchar, p_map integer, p_year integer, p_month integer, p_day integer,
    p_level integer, p_seconds integer, p_normal bigint, p_pentagram bigint, p_heal integer, p_kills integer,
    p_exp bigint, p_class integer, p_max_normal integer, p_min_normal integer, p_max_pentagram integer,
    p_min_pentagram integer, p_get_normal integer, p_get_pentagram integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_HuntingRecord AS r
        (AccountID, Name, MapIndex, mYear, mMonth, mDay, CurrentLevel, HuntingAccrueSecond, NormalAccrueDamage,
         PentagramAccrueDamage, HealAccrueValue, MonsterKillCount, AccrueExp, Class, MaxNormalDamage, MinNormalDamage,
         MaxPentagramDamage, MinPentagramDamage, GetNormalAccrueDamage, GetPentagramAccrueDamage)
    VALUES (p_account, p_name, p_map, p_year, p_month, p_day, p_level, p_seconds, p_normal, p_pentagram, p_heal,
            p_kills, p_exp, p_class, p_max_normal, p_min_normal, p_max_pentagram, p_min_pentagram, p_get_normal,
            p_get_pentagram)
    ON CONFLICT (AccountID, Name, MapIndex, mYear, mMonth, mDay) DO UPDATE
    SET CurrentLevel = EXCLUDED.CurrentLevel, HuntingAccrueSecond = EXCLUDED.HuntingAccrueSecond,
        NormalAccrueDamage = EXCLUDED.NormalAccrueDamage, PentagramAccrueDamage = EXCLUDED.PentagramAccrueDamage,
        HealAccrueValue = EXCLUDED.HealAccrueValue, MonsterKillCount = EXCLUDED.MonsterKillCount,
        AccrueExp = EXCLUDED.AccrueExp, Class = EXCLUDED.Class, MaxNormalDamage = EXCLUDED.MaxNormalDamage,
        MinNormalDamage = EXCLUDED.MinNormalDamage, MaxPentagramDamage = EXCLUDED.MaxPentagramDamage,
        MinPentagramDamage = EXCLUDED.MinPentagramDamage, GetNormalAccrueDamage = EXCLUDED.GetNormalAccrueDamage,
        GetPentagramAccrueDamage = EXCLUDED.GetPentagramAccrueDamage;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_HuntingRecordDelete(p_account varchar, p_name varchar, p_map integer,
                                                            p_year integer, p_month integer, p_day integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_HuntingRecord r
    WHERE r.AccountID = p_account AND r.Name = p_name AND r.MapIndex = p_map AND r.mYear = p_year
      AND r.mMonth = p_month AND r.mDay = p_day;
$$;

-- A character that never chose reads as closed.
CREATE OR REPLACE FUNCTION vyronline.YX_HuntingRecordInfoUserOpenLoad(p_account varchar, p_name varchar)
RETURNS TABLE ("UserOpen" integer)
LANGUAGE sql AS $$
    SELECT coalesce((SELECT o.UserOpen FROM vyronline.T_HuntingRecordOpen o
                     WHERE o.AccountID = p_account AND o.Name = p_name), 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_HuntingRecordInfoUserOpenSave(p_account varchar, p_name varchar,
                                                                      p_open integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_HuntingRecordOpen AS o (AccountID, Name, UserOpen) VALUES (p_account, p_name, p_open)
    ON CONFLICT (AccountID, Name) DO UPDATE SET UserOpen = EXCLUDED.UserOpen;
$$;
