-- Gens factions of the extended service (main game database): one record per member with its
-- faction (1 Davozor, 2 Vorova; 0 after leaving, kept for the waiting time before joining again),
-- contribution points, class, rank and monthly reward flag (0 none, 1 due, 2 taken); the kill
-- lists of the abuse rules; the month of the last ranking pass in row 0 of ValdorInfo.

CREATE TABLE IF NOT EXISTS vyronline.Zolt_Gens (
    Name varchar(10) PRIMARY KEY,
    Influence smallint NOT NULL DEFAULT 0,
    Points integer NOT NULL DEFAULT 0,
    Class integer NOT NULL DEFAULT 14,
    Rank integer NOT NULL DEFAULT 0,
    Reward smallint NOT NULL DEFAULT 0,
    JoinDate timestamp,
    LeaveDate timestamp
);
CREATE INDEX IF NOT EXISTS zolt_gens_points ON vyronline.Zolt_Gens (Influence, Points DESC);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_GensAbuse (
    Name varchar(10) NOT NULL,
    KillName varchar(10) NOT NULL,
    KillCount integer,
    Position serial
);
CREATE INDEX IF NOT EXISTS zolt_gensabuse_name ON vyronline.Zolt_GensAbuse (Name);

ALTER TABLE vyronline.ValdorInfo ADD COLUMN IF NOT EXISTS GensRankingMonth integer;

-- The record of a member of a faction; no row for a character in none.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GensLoad(p_name varchar)
RETURNS TABLE ("Influence" integer, "Points" integer, "Class" integer, "Rank" integer)
LANGUAGE sql STABLE AS $$
    SELECT g.Influence::integer, g.Points, g.Class, g.Rank FROM vyronline.Zolt_Gens g
    WHERE g.Name = p_name AND g.Influence IN (1, 2);
$$;

-- 0 joined; 1 already in a faction; 2 left fewer than p_days days ago.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GensAdd(p_name varchar, p_influence integer, p_days integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v vyronline.Zolt_Gens%ROWTYPE;
BEGIN
    SELECT * INTO v FROM vyronline.Zolt_Gens WHERE Name = p_name FOR UPDATE;
    IF FOUND AND v.Influence IN (1, 2) THEN
        RETURN QUERY SELECT 1; RETURN;
    END IF;
    IF FOUND AND v.LeaveDate IS NOT NULL AND v.LeaveDate > LOCALTIMESTAMP - make_interval(days => p_days) THEN
        RETURN QUERY SELECT 2; RETURN;
    END IF;
    INSERT INTO vyronline.Zolt_Gens AS g (Name, Influence, Points, Class, Rank, Reward, JoinDate)
    VALUES (p_name, p_influence, 0, 14, 0, 0, LOCALTIMESTAMP)
    ON CONFLICT (Name) DO UPDATE SET Influence = EXCLUDED.Influence, Points = 0, Class = 14, Rank = 0, Reward = 0,
                                     JoinDate = LOCALTIMESTAMP, LeaveDate = NULL;
    RETURN QUERY SELECT 0;
END;
$$;

-- 0 left (the kill list goes too); 1 in no faction.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GensDelete(p_name varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.Zolt_Gens SET Influence = 0, Points = 0, Rank = 0, Reward = 0, LeaveDate = LOCALTIMESTAMP
    WHERE Name = p_name AND Influence IN (1, 2);
    IF NOT FOUND THEN
        RETURN QUERY SELECT 1; RETURN;
    END IF;
    DELETE FROM vyronline.Zolt_GensAbuse WHERE Name = p_name;
    RETURN QUERY SELECT 0;
END;
$$;

-- 1 saved; 0 the character is in no faction.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GensSave(p_name varchar, p_points integer, p_class integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.Zolt_Gens SET Points = p_points, Class = p_class WHERE Name = p_name AND Influence IN (1, 2);
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GensAbuseSave(p_name varchar, p_kill varchar, p_count integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.Zolt_GensAbuse (Name, KillName, KillCount) VALUES (p_name, p_kill, p_count);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GensAbuseLoad(p_name varchar)
RETURNS TABLE ("KillName" varchar, "KillCount" integer)
LANGUAGE sql STABLE AS $$
    SELECT a.KillName, a.KillCount FROM vyronline.Zolt_GensAbuse a WHERE a.Name = p_name ORDER BY a.Position LIMIT 10;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GensRewardCheck(p_name varchar)
RETURNS TABLE ("Class" integer, "Reward" integer)
LANGUAGE sql STABLE AS $$
    SELECT g.Class, g.Reward::integer FROM vyronline.Zolt_Gens g WHERE g.Name = p_name AND g.Influence IN (1, 2);
$$;

-- The month's reward was handed out.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GensReward(p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.Zolt_Gens SET Reward = 2 WHERE Name = p_name AND Reward = 1;
$$;
