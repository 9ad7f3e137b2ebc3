-- Whether a character opened the companion sub-equipment slot, the expiry records of its
-- time-limited companion items, and the load of its companions' option conditions.

CREATE TABLE IF NOT EXISTS vyronline.T_PexiSubEquip (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    SubEquipOpen integer NOT NULL DEFAULT 1,
    PRIMARY KEY (AccountID, Name)
);

CREATE OR REPLACE FUNCTION vyronline.YX_UpdatePexiInventorySubEquip(p_account varchar, p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_PexiSubEquip AS s (AccountID, Name, SubEquipOpen) VALUES (p_account, p_name, 1)
    ON CONFLICT (AccountID, Name) DO UPDATE SET SubEquipOpen = 1;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_PexiPeriod (
    Name varchar(10) NOT NULL,
    ItemType integer NOT NULL,
    Serial bigint NOT NULL,
    StartDateConvert bigint NOT NULL DEFAULT 0,
    ExpireDateConvert bigint NOT NULL DEFAULT 0,
    State integer NOT NULL DEFAULT 0,
    PRIMARY KEY (Name, ItemType, Serial)
);

CREATE OR REPLACE FUNCTION vyronline.YX_PexiPeriodSelect(p_name varchar)
RETURNS TABLE ("ItemType" integer, "Serial" bigint, "ExpireDateConvert" bigint)
LANGUAGE sql AS $$
    SELECT p.ItemType, p.Serial, p.ExpireDateConvert FROM vyronline.T_PexiPeriod p
    WHERE p.Name = p_name ORDER BY p.ExpireDateConvert, p.Serial;
$$;

-- Result 0 stored; 1 the item already has a record.
CREATE OR REPLACE FUNCTION vyronline.YX_PexiPeriodInsert(p_name varchar, p_item integer, p_serial bigint,
                                                         p_start bigint, p_expire bigint)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.T_PexiPeriod (Name, ItemType, Serial, StartDateConvert, ExpireDateConvert)
    VALUES (p_name, p_item, p_serial, p_start, p_expire) ON CONFLICT DO NOTHING;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 0 ELSE 1 END;
END;
$$;

-- Result 0 stored; 1 no such record. State 1 (expired) ends the record.
CREATE OR REPLACE FUNCTION vyronline.YX_PexiPeriodUpdate(p_name varchar, p_item integer, p_serial bigint,
                                                         p_state integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF p_state = 1 THEN
        DELETE FROM vyronline.T_PexiPeriod p WHERE p.Name = p_name AND p.ItemType = p_item AND p.Serial = p_serial;
    ELSE
        UPDATE vyronline.T_PexiPeriod p SET State = p_state
        WHERE p.Name = p_name AND p.ItemType = p_item AND p.Serial = p_serial;
    END IF;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 0 ELSE 1 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_PexiConditionInfoGetLoad(p_name varchar)
RETURNS TABLE ("ConditionType" integer, "SlotIndex" integer, "Value" integer)
LANGUAGE sql AS $$
    SELECT c.ConditionType, c.SlotIndex, c.Value FROM vyronline.T_PexiConditionInfo c
    WHERE c.Name = p_name ORDER BY c.SlotIndex;
$$;

-- A character's current quest with its five monster kill counters.

CREATE TABLE IF NOT EXISTS vyronline.T_QuestKillCount (
    Name varchar(10) PRIMARY KEY,
    QuestID integer NOT NULL DEFAULT 0,
    MonsterID1 integer NOT NULL DEFAULT 0,
    MonsterKillCount1 integer NOT NULL DEFAULT 0,
    MonsterID2 integer NOT NULL DEFAULT 0,
    MonsterKillCount2 integer NOT NULL DEFAULT 0,
    MonsterID3 integer NOT NULL DEFAULT 0,
    MonsterKillCount3 integer NOT NULL DEFAULT 0,
    MonsterID4 integer NOT NULL DEFAULT 0,
    MonsterKillCount4 integer NOT NULL DEFAULT 0,
    MonsterID5 integer NOT NULL DEFAULT 0,
    MonsterKillCount5 integer NOT NULL DEFAULT 0
);

CREATE OR REPLACE FUNCTION vyronline.QUEST_PLAYER_INFOLOAD(p_name varchar)
RETURNS TABLE ("QuestID" integer, "MonsterID1" integer, "MonsterKillCount1" integer, "MonsterID2" integer,
               "MonsterKillCount2" integer, "MonsterID3" integer, "MonsterKillCount3" integer, "MonsterID4" integer,
               "MonsterKillCount4" integer, "MonsterID5" integer, "MonsterKillCount5" integer)
LANGUAGE sql AS $$
    SELECT q.QuestID, q.MonsterID1, q.MonsterKillCount1, q.MonsterID2, q.MonsterKillCount2, q.MonsterID3,
           q.MonsterKillCount3, q.MonsterID4, q.MonsterKillCount4, q.MonsterID5, q.MonsterKillCount5
    FROM vyronline.T_QuestKillCount q WHERE q.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.QUEST_PLAYER_INFOSAVE(p_name varchar, p_quest integer, p_m1 integer,
                                                           p_k1 integer, p_m2 integer, p_k2 integer, p_m3 integer,
                                                           p_k3 integer, p_m4 integer, p_k4 integer, p_m5 integer,
                                                           p_k5 integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_QuestKillCount AS q VALUES (p_name, p_quest, p_m1, p_k1, p_m2, p_k2, p_m3, p_k3, p_m4,
                                                        p_k4, p_m5, p_k5)
    ON CONFLICT (Name) DO UPDATE
    SET QuestID = EXCLUDED.QuestID, MonsterID1 = EXCLUDED.MonsterID1, MonsterKillCount1 = EXCLUDED.MonsterKillCount1,
        MonsterID2 = EXCLUDED.MonsterID2, MonsterKillCount2 = EXCLUDED.MonsterKillCount2,
        MonsterID3 = EXCLUDED.MonsterID3, MonsterKillCount3 = EXCLUDED.MonsterKillCount3,
        MonsterID4 = EXCLUDED.MonsterID4, MonsterKillCount4 = EXCLUDED.MonsterKillCount4,
        MonsterID5 = EXCLUDED.MonsterID5, MonsterKillCount5 = EXCLUDED.MonsterKillCount5;
$$;
