-- The mining attempt a character left unfinished: one record per character.

CREATE TABLE IF NOT EXISTS vyronline.T_MineSystem_UPTUserInfo (
    CharacterName varchar(10) PRIMARY KEY,
    TwinkleType integer NOT NULL,
    CurrentStage integer NOT NULL,
    SaveDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_MineSystem_Insert_UPTUserInfo(p_name varchar, p_type integer,
                                                                        p_stage integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_MineSystem_UPTUserInfo AS m (CharacterName, TwinkleType, CurrentStage)
    VALUES (p_name, p_type, p_stage)
    ON CONFLICT (CharacterName) DO UPDATE SET TwinkleType = EXCLUDED.TwinkleType,
                                              CurrentStage = EXCLUDED.CurrentStage, SaveDate = LOCALTIMESTAMP;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_MineSystem_Delete_UPTUserInfo(p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_MineSystem_UPTUserInfo m WHERE m.CharacterName = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_MineSystem_Select_UPTUserInfo(p_name varchar)
RETURNS TABLE ("CharacterName" varchar, "TwinkleType" integer, "CurrentStage" integer)
LANGUAGE sql STABLE AS $$
    SELECT m.CharacterName, m.TwinkleType, m.CurrentStage FROM vyronline.T_MineSystem_UPTUserInfo m
    WHERE m.CharacterName = p_name;
$$;
