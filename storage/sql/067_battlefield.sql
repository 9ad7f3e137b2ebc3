-- The cross-server battlefield: registrations per account, character and server group (the server code
-- divided by 20), the copies of characters (named as the character, recorded in the battlefield's own
-- account table and in Zolt_BattleCore_RealName), their pets, and the tournament rewards owed to winners.
--   join:   Result 1 registered, 3 a cancellation less than a day old (LeftSecond: seconds to wait)
--   copy, cancel, delete, reward taken: Result 1 done, 0 nothing to do
-- Reward kinds: 1 chaos castle final, 2 devil square final (their Stage is the tournament type 1 to 3),
-- 3 chaos castle battle. A reward row counts while RewardGain is 0.

CREATE TABLE IF NOT EXISTS battlecore.AccountCharacter (
    Id varchar(10) PRIMARY KEY,
    GameID1 varchar(10),
    GameID2 varchar(10),
    GameID3 varchar(10),
    GameID4 varchar(10),
    GameID5 varchar(10),
    GameIDC varchar(10)
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_BattleCore_Join (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    ServerGroup integer NOT NULL,
    RegisterState integer NOT NULL DEFAULT 1,
    RegisterMonth integer NOT NULL DEFAULT 0,
    RegisterDay integer NOT NULL DEFAULT 0,
    JoinDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    Copied smallint NOT NULL DEFAULT 0,
    Promotion smallint NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name, ServerGroup)
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_BattleCore_Cancel (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    ServerGroup integer NOT NULL,
    CancelDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    PRIMARY KEY (AccountID, Name, ServerGroup)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_GetUserInfo(p_account varchar, p_name varchar, p_group integer,
                                                                 p_further integer)
RETURNS TABLE ("Result" integer, "RegisterState" integer, "RegisterMonth" integer, "RegisterDay" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN j.Name IS NULL THEN 0 ELSE 1 END, coalesce(j.RegisterState, 0), coalesce(j.RegisterMonth, 0),
           coalesce(j.RegisterDay, 0)
    FROM (SELECT 1) one
    LEFT JOIN vyronline.Zolt_BattleCore_Join j
           ON j.AccountID = p_account AND j.Name = p_name AND j.ServerGroup = p_group;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_JoinUser(p_account varchar, p_name varchar, p_name_again varchar,
                                                              p_group integer, p_state integer, p_month integer,
                                                              p_day integer)
RETURNS TABLE ("Result" integer, "LeftSecond" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_left integer;
BEGIN
    SELECT ceil(extract(epoch FROM (c.CancelDate + interval '1 day' - LOCALTIMESTAMP)))::integer INTO v_left
    FROM vyronline.Zolt_BattleCore_Cancel c
    WHERE c.AccountID = p_account AND c.Name = p_name AND c.ServerGroup = p_group
      AND c.CancelDate > LOCALTIMESTAMP - interval '1 day';
    IF v_left IS NOT NULL THEN
        RETURN QUERY SELECT 3, least(v_left, 32767);
        RETURN;
    END IF;
    INSERT INTO vyronline.Zolt_BattleCore_Join AS j (AccountID, Name, ServerGroup, RegisterState, RegisterMonth,
                                                     RegisterDay)
    VALUES (p_account, p_name, p_group, p_state, p_month, p_day)
    ON CONFLICT (AccountID, Name, ServerGroup) DO UPDATE
    SET RegisterState = EXCLUDED.RegisterState, RegisterMonth = EXCLUDED.RegisterMonth,
        RegisterDay = EXCLUDED.RegisterDay;
    RETURN QUERY SELECT 1, 0;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_Copy(p_account varchar, p_name varchar, p_group integer,
                                                          p_promotion integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.Zolt_BattleCore_Join j SET Copied = 1, Promotion = p_promotion
    WHERE j.AccountID = p_account AND j.Name = p_name AND j.ServerGroup = p_group;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 0;
        RETURN;
    END IF;
    INSERT INTO vyronline.Zolt_BattleCore_RealName AS r (Name, RealName, ServerCode)
    VALUES (p_name, p_name, p_group * 20)
    ON CONFLICT (Name) DO UPDATE SET RealName = EXCLUDED.RealName, ServerCode = EXCLUDED.ServerCode;
    INSERT INTO battlecore.AccountCharacter (Id) VALUES (p_account) ON CONFLICT (Id) DO NOTHING;
    UPDATE battlecore.AccountCharacter a
    SET GameID1 = CASE WHEN slot = 1 THEN p_name ELSE a.GameID1 END,
        GameID2 = CASE WHEN slot = 2 THEN p_name ELSE a.GameID2 END,
        GameID3 = CASE WHEN slot = 3 THEN p_name ELSE a.GameID3 END,
        GameID4 = CASE WHEN slot = 4 THEN p_name ELSE a.GameID4 END,
        GameID5 = CASE WHEN slot = 5 THEN p_name ELSE a.GameID5 END
    FROM (SELECT CASE WHEN p_name IN (b.GameID1, b.GameID2, b.GameID3, b.GameID4, b.GameID5) THEN 0
                      WHEN b.GameID1 IS NULL THEN 1 WHEN b.GameID2 IS NULL THEN 2 WHEN b.GameID3 IS NULL THEN 3
                      WHEN b.GameID4 IS NULL THEN 4 WHEN b.GameID5 IS NULL THEN 5 ELSE 0 END AS slot
          FROM battlecore.AccountCharacter b WHERE b.Id = p_account) free
    WHERE a.Id = p_account;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_CopyCharacter_Normal(p_account varchar, p_name varchar,
                                                                          p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_Copy(p_account, p_name, p_group, 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_CopyCharacter_Promotion(p_account varchar, p_name varchar,
                                                                             p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_Copy(p_account, p_name, p_group, 1);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_CancelUser(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.Zolt_BattleCore_Join j
    WHERE j.AccountID = p_account AND j.Name = p_name AND j.ServerGroup = p_group;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 0;
        RETURN;
    END IF;
    INSERT INTO vyronline.Zolt_BattleCore_Cancel AS c (AccountID, Name, ServerGroup) VALUES (p_account, p_name, p_group)
    ON CONFLICT (AccountID, Name, ServerGroup) DO UPDATE SET CancelDate = LOCALTIMESTAMP;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_DeleteCharacter(p_account varchar, p_name varchar,
                                                                     p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.Zolt_BattleCore_RealName r WHERE r.Name = p_name AND r.ServerCode / 20 = p_group;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_CopyPetItemInfo(p_serial bigint, p_group integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.Zolt_BattleCore_PetItemInfo AS b (ItemSerial, ServerGroup, Pet_Level, Pet_Exp)
    SELECT p_serial, p_group, coalesce(p.Pet_Level, 1), coalesce(p.Pet_Exp, 0)
    FROM (SELECT 1) one LEFT JOIN vyronline.T_PetItem_Info p ON p.ItemSerial = p_serial
    ON CONFLICT (ItemSerial, ServerGroup) DO UPDATE SET Pet_Level = EXCLUDED.Pet_Level, Pet_Exp = EXCLUDED.Pet_Exp;
$$;

CREATE TABLE IF NOT EXISTS vyronline.Zolt_BattleCore_Reward (
    id bigserial PRIMARY KEY,
    Kind integer NOT NULL,
    Name varchar(10) NOT NULL,
    ServerGroup integer NOT NULL,
    Stage integer NOT NULL DEFAULT 0,
    RewardType integer NOT NULL,
    RewardGain integer NOT NULL DEFAULT 0,
    RewardDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

-- A reward written by the battlefield world for one of its copies: owed to the character it stands for.
CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_AddReward(p_kind integer, p_name varchar, p_stage integer,
                                                               p_type integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.Zolt_BattleCore_Reward (Kind, Name, ServerGroup, Stage, RewardType)
    SELECT p_kind, r.RealName, r.ServerCode / 20, p_stage, p_type FROM vyronline.Zolt_BattleCore_RealName r
    WHERE r.Name = p_name;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SetCCReward(p_name varchar, p_type integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_AddReward(3, p_name, 0, p_type);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SetCCFReward(p_name varchar, p_tournament integer,
                                                                  p_type integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_AddReward(1, p_name, p_tournament, p_type);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SetDSFReward(p_name varchar, p_tournament integer,
                                                                  p_type integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_AddReward(2, p_name, p_tournament, p_type);
$$;

-- The rewards of a kind owed to the account's character: one row each (Result 1), or one row with
-- Result 0 when there are none.
CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_RewardsOf(p_kind integer, p_account varchar, p_name varchar,
                                                               p_group integer)
RETURNS TABLE ("Result" integer, "RewardGain" integer, "RewardType" integer, "Stage" integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN QUERY
    SELECT 1, w.RewardGain, w.RewardType, w.Stage FROM vyronline.Zolt_BattleCore_Reward w
    JOIN vyronline.Character c ON c.Name = w.Name AND c.AccountID = p_account
    WHERE w.Kind = p_kind AND w.Name = p_name AND w.ServerGroup = p_group ORDER BY w.id;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 0, 0, 0, 0;
    END IF;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_GetCCFReward(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("Result" integer, "RewardGain" integer, "RewardType" integer, "Stage" integer)
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_RewardsOf(1, p_account, p_name, p_group);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_GetDSFReward(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("Result" integer, "RewardGain" integer, "RewardType" integer, "Stage" integer)
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_RewardsOf(2, p_account, p_name, p_group);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_GetCCReward(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("Result" integer, "RewardGain" integer, "RewardType" integer)
LANGUAGE sql STABLE AS $$
    SELECT r."Result", r."RewardGain", r."RewardType" FROM vyronline.Zolt_BattleCore_RewardsOf(3, p_account, p_name,
                                                                                             p_group) r;
$$;

-- The rewards of a kind are taken.
CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_TakeRewards(p_kind integer, p_account varchar, p_name varchar,
                                                                 p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.Zolt_BattleCore_Reward w SET RewardGain = 1
    WHERE w.Kind = p_kind AND w.Name = p_name AND w.ServerGroup = p_group AND w.RewardGain = 0
      AND EXISTS (SELECT 1 FROM vyronline.Character c WHERE c.Name = p_name AND c.AccountID = p_account);
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SetCCFGainReward(p_account varchar, p_name varchar,
                                                                      p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_TakeRewards(1, p_account, p_name, p_group);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SetDSFGainReward(p_account varchar, p_name varchar,
                                                                      p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_TakeRewards(2, p_account, p_name, p_group);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SetCCGainReward(p_account varchar, p_name varchar,
                                                                     p_group integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    SELECT * FROM vyronline.Zolt_BattleCore_TakeRewards(3, p_account, p_name, p_group);
$$;
