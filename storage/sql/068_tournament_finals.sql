-- The two cross-server tournaments: the chaos castle final (characters) and the devil square final
-- (parties of two). A renewal keeps the day's ranking (the _r lists) and starts the type afresh. The chaos
-- castle final's types 1 to 3 are the preliminary, the semi-final and the final day; entry to type 2 or 3
-- takes a place in the kept ranking of the type before it.
--   chaos castle permission: 0 may enter, 1 not a tournament player
--   devil square entry: 0 may enter (EnterCount: the party's entries of the type), 1 not a tournament
--                       party, 5 a member entered with another partner
--   devil square reward: 0 taken now, 1 not a final winner of this month's reward days, 2 taken already
-- The devil square final's standings and saved points carry the stage (2 league, 3 semi-final, 4 final:
-- the day type plus 1); its entry check gets the day type, whose admitted pairs are the standings of the
-- stage of the same number.

CREATE TABLE IF NOT EXISTS vyronline.T_ChaosCastleFinal_Score (
    Name varchar(10) NOT NULL,
    TournamentType integer NOT NULL,
    Points integer NOT NULL DEFAULT 0,
    Class integer NOT NULL DEFAULT 0,
    Level integer NOT NULL DEFAULT 0,
    Experience bigint NOT NULL DEFAULT 0,
    SaveDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    PRIMARY KEY (Name, TournamentType)
);

CREATE TABLE IF NOT EXISTS vyronline.T_ChaosCastleFinal_Rank (
    TournamentType integer NOT NULL,
    mRank integer NOT NULL,
    mName varchar(10) NOT NULL,
    mPoint integer NOT NULL,
    RenewDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    PRIMARY KEY (TournamentType, mRank)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_ChaosCastleFinal_Save(p_name varchar, p_points integer, p_class integer,
                                                                p_level integer, p_experience bigint,
                                                                p_type integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_ChaosCastleFinal_Score AS s (Name, TournamentType, Points, Class, Level, Experience)
    VALUES (p_name, p_type, p_points, p_class, p_level, p_experience)
    ON CONFLICT (Name, TournamentType) DO UPDATE
    SET Points = s.Points + EXCLUDED.Points, Class = EXCLUDED.Class, Level = EXCLUDED.Level,
        Experience = EXCLUDED.Experience, SaveDate = LOCALTIMESTAMP;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ChaosCastleFinal_GetRank(p_type integer)
RETURNS TABLE ("mRank" integer, "mName" varchar, "mPoint" integer)
LANGUAGE sql STABLE AS $$
    SELECT (row_number() OVER (ORDER BY s.Points DESC, s.SaveDate, s.Name))::integer, s.Name, s.Points
    FROM vyronline.T_ChaosCastleFinal_Score s WHERE s.TournamentType = p_type
    ORDER BY s.Points DESC, s.SaveDate, s.Name;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ChaosCastleFinal_GetRank_r(p_type integer)
RETURNS TABLE ("mRank" integer, "mName" varchar, "mPoint" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.mRank, r.mName, r.mPoint FROM vyronline.T_ChaosCastleFinal_Rank r WHERE r.TournamentType = p_type
    ORDER BY r.mRank;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ChaosCastleFinal_Renew(p_type integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_ChaosCastleFinal_Rank r WHERE r.TournamentType = p_type;
    INSERT INTO vyronline.T_ChaosCastleFinal_Rank (TournamentType, mRank, mName, mPoint)
    SELECT p_type, g."mRank", g."mName", g."mPoint" FROM vyronline.Zolt_ChaosCastleFinal_GetRank(p_type) g
    WHERE g."mRank" <= 50;
    DELETE FROM vyronline.T_ChaosCastleFinal_Score s WHERE s.TournamentType = p_type;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ChaosCastleFinal_GetPermission(p_name varchar, p_type integer)
RETURNS TABLE ("Permission" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_type <= 1 THEN 0
                WHEN EXISTS (SELECT 1 FROM vyronline.T_ChaosCastleFinal_Rank r
                             WHERE r.TournamentType = p_type - 1 AND r.mName = p_name) THEN 0
                ELSE 1 END;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_DevilSquareFinal_Party (
    Account1 varchar(10) NOT NULL,
    Name1 varchar(10) NOT NULL,
    Level1 integer NOT NULL DEFAULT 0,
    Account2 varchar(10) NOT NULL,
    Name2 varchar(10) NOT NULL,
    Level2 integer NOT NULL DEFAULT 0,
    TournamentType integer NOT NULL,
    Points integer NOT NULL DEFAULT 0,
    EnterCount integer NOT NULL DEFAULT 0,
    SaveDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    PRIMARY KEY (Name1, Name2, TournamentType)
);

CREATE TABLE IF NOT EXISTS vyronline.T_DevilSquareFinal_Rank (
    TournamentType integer NOT NULL,
    mRank integer NOT NULL,
    mUserName1 varchar(10) NOT NULL,
    mUserName2 varchar(10) NOT NULL,
    mServerCode1 integer NOT NULL DEFAULT 0,
    mServerCode2 integer NOT NULL DEFAULT 0,
    mPoint integer NOT NULL,
    mYear integer NOT NULL,
    mMonth integer NOT NULL,
    mDay integer NOT NULL,
    PRIMARY KEY (TournamentType, mRank)
);

-- A final's winner and the days of the month on which he may take his reward.
CREATE TABLE IF NOT EXISTS vyronline.T_DevilSquareFinal_Reward (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    CharClass integer NOT NULL DEFAULT 0,
    Stage integer NOT NULL,
    RewardYear integer NOT NULL,
    RewardMonth integer NOT NULL,
    DayFrom integer NOT NULL,
    DayTo integer NOT NULL,
    Taken smallint NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name, RewardYear, RewardMonth)
);

-- The home name of a battlefield character (its own name when it has none).
CREATE OR REPLACE FUNCTION vyronline.Zolt_DevilSquareFinal_HomeName(p_name varchar)
RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT r.RealName FROM vyronline.Zolt_BattleCore_RealName r WHERE r.Name = p_name), p_name);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DevilSquareFinal_CanPartyEnter(p_account1 varchar, p_name1 varchar,
                                                                         p_account2 varchar, p_name2 varchar,
                                                                         p_type integer)
RETURNS TABLE ("Result" integer, "EnterCount" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE
               WHEN p_type > 1 AND NOT EXISTS (
                   SELECT 1 FROM vyronline.T_DevilSquareFinal_Rank r,
                                 LATERAL (SELECT vyronline.Zolt_DevilSquareFinal_HomeName(p_name1) AS h1,
                                                 vyronline.Zolt_DevilSquareFinal_HomeName(p_name2) AS h2) n
                   WHERE r.TournamentType = p_type
                     AND ((r.mUserName1 = n.h1 AND r.mUserName2 = n.h2)
                          OR (r.mUserName1 = n.h2 AND r.mUserName2 = n.h1))) THEN 1
               WHEN EXISTS (SELECT 1 FROM vyronline.T_DevilSquareFinal_Party o
                            WHERE o.TournamentType = p_type + 1 AND NOT (o.Name1 = p_name1 AND o.Name2 = p_name2)
                              AND (o.Name1 IN (p_name1, p_name2) OR o.Name2 IN (p_name1, p_name2))) THEN 5
               ELSE 0 END,
           coalesce((SELECT p.EnterCount FROM vyronline.T_DevilSquareFinal_Party p
                     WHERE p.Name1 = p_name1 AND p.Name2 = p_name2 AND p.TournamentType = p_type + 1), 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DevilSquareFinal_Save(p_account1 varchar, p_name1 varchar,
                                                                p_level1 integer, p_account2 varchar,
                                                                p_name2 varchar, p_level2 integer, p_points integer,
                                                                p_type integer, p_entered integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_DevilSquareFinal_Party AS p (Account1, Name1, Level1, Account2, Name2, Level2,
                                                         TournamentType, Points, EnterCount)
    VALUES (p_account1, p_name1, p_level1, p_account2, p_name2, p_level2, p_type, p_points, p_entered)
    ON CONFLICT (Name1, Name2, TournamentType) DO UPDATE
    SET Level1 = EXCLUDED.Level1, Level2 = EXCLUDED.Level2, Points = p.Points + EXCLUDED.Points,
        EnterCount = p.EnterCount + EXCLUDED.EnterCount, SaveDate = LOCALTIMESTAMP;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DevilSquareFinal_Renew(p_type integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_DevilSquareFinal_Rank r WHERE r.TournamentType = p_type;
    -- The standings name each member by his home name and server code, as the later stages' entries look
    -- pairs up (a character on the battlefield world is a copy under a name of its own).
    INSERT INTO vyronline.T_DevilSquareFinal_Rank (TournamentType, mRank, mUserName1, mUserName2, mServerCode1,
                                                   mServerCode2, mPoint, mYear, mMonth, mDay)
    SELECT p_type, (row_number() OVER (ORDER BY p.Points DESC, p.SaveDate))::integer,
           coalesce(r1.RealName, p.Name1), coalesce(r2.RealName, p.Name2), coalesce(r1.ServerCode, 0),
           coalesce(r2.ServerCode, 0), p.Points, extract(year FROM CURRENT_DATE)::integer,
           extract(month FROM CURRENT_DATE)::integer, extract(day FROM CURRENT_DATE)::integer
    FROM vyronline.T_DevilSquareFinal_Party p
    LEFT JOIN vyronline.Zolt_BattleCore_RealName r1 ON r1.Name = p.Name1
    LEFT JOIN vyronline.Zolt_BattleCore_RealName r2 ON r2.Name = p.Name2
    WHERE p.TournamentType = p_type;
    DELETE FROM vyronline.T_DevilSquareFinal_Party p WHERE p.TournamentType = p_type;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DevilSquareFinal_GetRank_r(p_type integer)
RETURNS TABLE ("mRank" integer, "mUserName1" varchar, "mUserName2" varchar, "mServerCode1" integer,
               "mServerCode2" integer, "mPoint" integer, "mYear" integer, "mMonth" integer, "mDay" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.mRank, r.mUserName1, r.mUserName2, r.mServerCode1, r.mServerCode2, r.mPoint, r.mYear, r.mMonth, r.mDay
    FROM vyronline.T_DevilSquareFinal_Rank r WHERE r.TournamentType = p_type ORDER BY r.mRank;
$$;

-- Earlier forms of the two reward procedures took other arguments.
DROP FUNCTION IF EXISTS vyronline.Zolt_DevilSquareFinal_SetReward(varchar, varchar, integer, integer, integer, integer,
                                                                  integer, integer);
DROP FUNCTION IF EXISTS vyronline.Zolt_DevilSquareFinal_GetReward(varchar, varchar, integer, integer, integer);

CREATE FUNCTION vyronline.Zolt_DevilSquareFinal_SetReward(p_account varchar, p_name varchar, p_class integer,
                                                          p_stage integer, p_year integer, p_month integer,
                                                          p_from integer, p_to integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_DevilSquareFinal_Reward AS w (AccountID, Name, CharClass, Stage, RewardYear, RewardMonth,
                                                          DayFrom, DayTo)
    VALUES (p_account, p_name, p_class, p_stage, p_year, p_month, p_from, p_to)
    ON CONFLICT (AccountID, Name, RewardYear, RewardMonth) DO UPDATE
    SET CharClass = EXCLUDED.CharClass, Stage = EXCLUDED.Stage, DayFrom = EXCLUDED.DayFrom, DayTo = EXCLUDED.DayTo;
$$;

-- Taken once, on a day of the winner's reward range.
CREATE FUNCTION vyronline.Zolt_DevilSquareFinal_GetReward(p_account varchar, p_name varchar, p_year integer,
                                                          p_month integer, p_day integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_taken smallint;
BEGIN
    SELECT w.Taken INTO v_taken FROM vyronline.T_DevilSquareFinal_Reward w
    WHERE w.AccountID = p_account AND w.Name = p_name AND w.RewardYear = p_year AND w.RewardMonth = p_month
      AND p_day BETWEEN w.DayFrom AND w.DayTo FOR UPDATE;
    IF v_taken IS NULL THEN
        RETURN QUERY SELECT 1;
    ELSIF v_taken <> 0 THEN
        RETURN QUERY SELECT 2;
    ELSE
        UPDATE vyronline.T_DevilSquareFinal_Reward w SET Taken = 1
        WHERE w.AccountID = p_account AND w.Name = p_name AND w.RewardYear = p_year AND w.RewardMonth = p_month;
        RETURN QUERY SELECT 0;
    END IF;
END;
$$;
