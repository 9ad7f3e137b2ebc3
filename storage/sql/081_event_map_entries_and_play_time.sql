-- Today's entries of a character into the six instanced event maps, the play-time event state of an
-- account and the accumulated blood castle score of a character.

CREATE OR REPLACE FUNCTION vyronline.YX_EventMapEnterCount_Get(p_name varchar)
RETURNS TABLE ("BloodCastle" integer, "ChaosCastle" integer, "DevilSquare" integer, "DoppelGanger" integer,
               "ImperialGuardian" integer, "IllusionTempleRenewal" integer)
LANGUAGE sql AS $$
    SELECT e.BloodCastle, e.ChaosCastle, e.DevilSquare, e.DoppelGanger, e.ImperialGuardian, e.IllusionTempleRenewal
    FROM vyronline.T_EventMapEnterLimit e WHERE e.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_EventMapEnterCount_Set(p_name varchar, p_bc integer, p_cc integer,
                                                               p_ds integer, p_dg integer, p_ig integer,
                                                               p_it integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_EventMapEnterLimit AS e VALUES (p_name, p_bc, p_cc, p_ds, p_dg, p_ig, p_it)
    ON CONFLICT (Name) DO UPDATE
    SET BloodCastle = EXCLUDED.BloodCastle, ChaosCastle = EXCLUDED.ChaosCastle, DevilSquare = EXCLUDED.DevilSquare,
        DoppelGanger = EXCLUDED.DoppelGanger, ImperialGuardian = EXCLUDED.ImperialGuardian,
        IllusionTempleRenewal = EXCLUDED.IllusionTempleRenewal;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_PlayTimeEvent (
    AccountID varchar(10) PRIMARY KEY,
    PlayTime integer NOT NULL DEFAULT 0,
    Grade integer NOT NULL DEFAULT 0
);

-- The grade first, the play time second.
CREATE OR REPLACE FUNCTION vyronline.YX_PlayTimeEventLoad(p_account varchar)
RETURNS TABLE ("Grade" integer, "PlayTime" integer)
LANGUAGE sql AS $$
    SELECT p.Grade, p.PlayTime FROM vyronline.T_PlayTimeEvent p WHERE p.AccountID = p_account;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_PlayTimeEventSave(p_account varchar, p_grade integer, p_time integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_PlayTimeEvent AS p (AccountID, PlayTime, Grade) VALUES (p_account, p_time, p_grade)
    ON CONFLICT (AccountID) DO UPDATE SET PlayTime = EXCLUDED.PlayTime, Grade = EXCLUDED.Grade;
    SELECT 1;
$$;

CREATE TABLE IF NOT EXISTS vyronline.RankingBloodCastle (
    Name varchar(10) PRIMARY KEY,
    Score integer NOT NULL DEFAULT 0
);
