-- A character's progress in the dimensional labyrinth and the missions of its zones.

CREATE TABLE IF NOT EXISTS vyronline.T_LabyrinthInfo (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    DimensionLevel integer NOT NULL DEFAULT 0,
    ConfigNum integer NOT NULL DEFAULT 0,
    CurrentZone integer NOT NULL DEFAULT 0,
    VisitedCnt integer NOT NULL DEFAULT 0,
    VisitedList bytea,
    EntireExp bigint NOT NULL DEFAULT 0,
    EntireMonKillCnt bigint NOT NULL DEFAULT 0,
    ClearCnt integer NOT NULL DEFAULT 0,
    ClearState integer NOT NULL DEFAULT 0,
    EndTime timestamp,
    PRIMARY KEY (AccountID, Name)
);

CREATE TABLE IF NOT EXISTS vyronline.T_LabyrinthMissionInfo (
    id bigserial PRIMARY KEY,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    ZoneNumber integer NOT NULL,
    MissionType integer NOT NULL,
    MissionValue integer NOT NULL DEFAULT 0,
    AcquisitionValue integer NOT NULL DEFAULT 0,
    MissionState integer NOT NULL DEFAULT 0,
    IsMainMission integer NOT NULL DEFAULT 0,
    MainMissionOrder integer NOT NULL DEFAULT 0,
    RewardItemType integer NOT NULL DEFAULT 0,
    RewardItemIndex integer NOT NULL DEFAULT 0,
    RewardValue integer NOT NULL DEFAULT 0,
    RewardCheckState integer NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS T_LabyrinthMissionInfo_Name ON vyronline.T_LabyrinthMissionInfo (AccountID, Name);

CREATE TABLE IF NOT EXISTS vyronline.T_LabyrinthClearLog (
    id bigserial PRIMARY KEY,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Value integer NOT NULL,
    LogDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Info_Load(p_account varchar, p_name varchar)
RETURNS TABLE ("DimensionLevel" integer, "ConfigNum" integer, "CurrentZone" integer, "VisitedCnt" integer,
               "EntireExp" bigint, "EntireMonKillCnt" bigint, "ClearCnt" integer, "ClearState" integer)
LANGUAGE sql AS $$
    SELECT l.DimensionLevel, l.ConfigNum, l.CurrentZone, l.VisitedCnt, l.EntireExp, l.EntireMonKillCnt, l.ClearCnt,
           l.ClearState
    FROM vyronline.T_LabyrinthInfo l WHERE l.AccountID = p_account AND l.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Mission_Load(p_account varchar, p_name varchar)
RETURNS TABLE ("ZoneNumber" integer, "MissionType" integer, "MissionValue" integer, "AcquisitionValue" integer,
               "MissionState" integer, "IsMainMission" integer, "MainMissionOrder" integer,
               "RewardItemType" integer, "RewardItemIndex" integer, "RewardValue" integer,
               "RewardCheckState" integer)
LANGUAGE sql AS $$
    SELECT m.ZoneNumber, m.MissionType, m.MissionValue, m.AcquisitionValue, m.MissionState, m.IsMainMission,
           m.MainMissionOrder, m.RewardItemType, m.RewardItemIndex, m.RewardValue, m.RewardCheckState
    FROM vyronline.T_LabyrinthMissionInfo m WHERE m.AccountID = p_account AND m.Name = p_name ORDER BY m.id;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Info_Update(p_account varchar, p_name varchar, p_level integer,
                                                              p_config integer, p_zone integer, p_visited integer,
                                                              p_list bytea, p_exp bigint, p_kills bigint)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_LabyrinthInfo AS l (AccountID, Name, DimensionLevel, ConfigNum, CurrentZone, VisitedCnt,
                                                VisitedList, EntireExp, EntireMonKillCnt)
    VALUES (p_account, p_name, p_level, p_config, p_zone, p_visited, p_list, p_exp, p_kills)
    ON CONFLICT (AccountID, Name) DO UPDATE
    SET DimensionLevel = EXCLUDED.DimensionLevel, ConfigNum = EXCLUDED.ConfigNum, CurrentZone = EXCLUDED.CurrentZone,
        VisitedCnt = EXCLUDED.VisitedCnt, VisitedList = EXCLUDED.VisitedList, EntireExp = EXCLUDED.EntireExp,
        EntireMonKillCnt = EXCLUDED.EntireMonKillCnt;
$$;

-- A mission is the zone's mission of its type.
CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Mission_Update(p_account varchar, p_name varchar, p_zone integer,
                                                                 p_type integer, p_value integer, p_state integer,
                                                                 p_main integer, p_order integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.T_LabyrinthMissionInfo m
    SET AcquisitionValue = p_value, MissionState = p_state, IsMainMission = p_main, MainMissionOrder = p_order
    WHERE m.AccountID = p_account AND m.Name = p_name AND m.ZoneNumber = p_zone AND m.MissionType = p_type;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Reward_Update(p_account varchar, p_name varchar, p_zone integer,
                                                                p_main integer, p_order integer, p_type integer,
                                                                p_index integer, p_value integer, p_check integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.T_LabyrinthMissionInfo m
    SET RewardItemType = p_type, RewardItemIndex = p_index, RewardValue = p_value, RewardCheckState = p_check
    WHERE m.AccountID = p_account AND m.Name = p_name AND m.ZoneNumber = p_zone AND m.IsMainMission = p_main
      AND m.MainMissionOrder = p_order;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Mission_Delete(p_account varchar, p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_LabyrinthMissionInfo m WHERE m.AccountID = p_account AND m.Name = p_name;
$$;

-- The clear count and clear state at the end of a run.
CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_End_Update(p_account varchar, p_name varchar, p_clears integer,
                                                             p_state integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.T_LabyrinthInfo l SET ClearCnt = p_clears, ClearState = p_state, EndTime = LOCALTIMESTAMP
    WHERE l.AccountID = p_account AND l.Name = p_name;
$$;

-- The reward check state of a zone's missions.
CREATE OR REPLACE FUNCTION vyronline.YX_Labyrinth_Reward_Complete_Update(p_account varchar, p_name varchar,
                                                                         p_zone integer, p_check integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.T_LabyrinthMissionInfo m SET RewardCheckState = p_check
    WHERE m.AccountID = p_account AND m.Name = p_name AND m.ZoneNumber = p_zone;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_LabyrinthClearLogSetSave(p_account varchar, p_name varchar, p_value integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_LabyrinthClearLog (AccountID, Name, Value) VALUES (p_account, p_name, p_value);
$$;
