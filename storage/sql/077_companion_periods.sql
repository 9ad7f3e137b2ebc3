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
