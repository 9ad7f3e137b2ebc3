-- Time-limited items and item buffs of characters (dates in seconds since 1970), and the durability
-- of lucky items. UsedInfo 1 marks a record in force; the expired-item list answers a record once
-- its date has passed and marks it used up (0), so that the world server disables the item once.

CREATE TABLE IF NOT EXISTS vyronline.T_PeriodItemInfo (
    id bigserial PRIMARY KEY,
    UserGUID integer NOT NULL,
    Name varchar(10) NOT NULL,
    ItemType smallint NOT NULL DEFAULT 0,
    ItemCode integer NOT NULL,
    EffectCategory smallint NOT NULL DEFAULT 0,
    EffectType1 smallint NOT NULL DEFAULT 0,
    EffectType2 smallint NOT NULL DEFAULT 0,
    Serial bigint NOT NULL,
    Duration integer NOT NULL DEFAULT 0,
    BuyDate bigint NOT NULL DEFAULT 0,
    ExpireDate bigint NOT NULL DEFAULT 0,
    UsedInfo smallint NOT NULL DEFAULT 1,
    UNIQUE (Name, ItemType, ItemCode, Serial)
);

-- Result 0: stored (a record stored again is replaced).
CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodItemInsertEx(p_guid integer, p_name varchar, p_type integer,
                                                             p_code integer, p_category integer, p_type1 integer,
                                                             p_type2 integer, p_serial bigint, p_duration integer,
                                                             p_buy bigint, p_expire bigint)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.T_PeriodItemInfo AS t (UserGUID, Name, ItemType, ItemCode, EffectCategory, EffectType1,
                                                 EffectType2, Serial, Duration, BuyDate, ExpireDate, UsedInfo)
    VALUES (p_guid, p_name, p_type, p_code, p_category, p_type1, p_type2, p_serial, p_duration, p_buy, p_expire, 1)
    ON CONFLICT (Name, ItemType, ItemCode, Serial) DO UPDATE
    SET UserGUID = EXCLUDED.UserGUID, EffectCategory = EXCLUDED.EffectCategory, EffectType1 = EXCLUDED.EffectType1,
        EffectType2 = EXCLUDED.EffectType2, Duration = EXCLUDED.Duration, BuyDate = EXCLUDED.BuyDate,
        ExpireDate = EXCLUDED.ExpireDate, UsedInfo = 1;
    RETURN QUERY SELECT 0;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodItemDeleteEx(p_guid integer, p_name varchar, p_type integer,
                                                             p_code integer, p_serial bigint)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_PeriodItemInfo
    WHERE Name = p_name AND ItemType = p_type AND ItemCode = p_code AND Serial = p_serial;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodItemExpiredItemSelectEx(p_guid integer, p_name varchar)
RETURNS TABLE ("ItemCode" integer, "Serial" bigint)
LANGUAGE sql AS $$
    UPDATE vyronline.T_PeriodItemInfo t SET UsedInfo = 0
    WHERE t.Name = p_name AND t.UsedInfo = 1 AND t.ExpireDate <= extract(epoch FROM now())::bigint
    RETURNING t.ItemCode, t.Serial;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodItemSelectEx(p_guid integer, p_name varchar)
RETURNS TABLE ("id" bigint, "ItemCode" integer, "EffectCategory" integer, "EffectType1" integer,
               "EffectType2" integer, "ItemType" integer, "UsedInfo" integer, "Serial" bigint, "BuyDate" bigint,
               "ExpireDate" bigint)
LANGUAGE sql STABLE AS $$
    SELECT t.id, t.ItemCode, t.EffectCategory::integer, t.EffectType1::integer, t.EffectType2::integer,
           t.ItemType::integer, t.UsedInfo::integer, t.Serial, t.BuyDate, t.ExpireDate
    FROM vyronline.T_PeriodItemInfo t WHERE t.Name = p_name AND t.UsedInfo = 1 ORDER BY t.id;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_LuckyItemInfo (
    UserGUID integer NOT NULL,
    Name varchar(10) NOT NULL,
    ItemCode integer NOT NULL,
    ItemSerial bigint NOT NULL,
    DurabilitySmall integer NOT NULL DEFAULT 0,
    PRIMARY KEY (Name, ItemCode, ItemSerial)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_LuckyItemSelect(p_name varchar)
RETURNS TABLE ("ItemCode" integer, "ItemSerial" bigint, "DurabilitySmall" integer)
LANGUAGE sql STABLE AS $$
    SELECT l.ItemCode, l.ItemSerial, l.DurabilitySmall FROM vyronline.T_LuckyItemInfo l
    WHERE l.Name = p_name ORDER BY l.ItemSerial, l.ItemCode;
$$;

-- A lucky item stored again keeps one row with its latest durability.
CREATE OR REPLACE FUNCTION vyronline.Zolt_LuckyItemInsert(p_guid integer, p_name varchar, p_code integer,
                                                          p_serial bigint, p_durability integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_LuckyItemInfo AS l (UserGUID, Name, ItemCode, ItemSerial, DurabilitySmall)
    VALUES (p_guid, p_name, p_code, p_serial, p_durability)
    ON CONFLICT (Name, ItemCode, ItemSerial) DO UPDATE
    SET UserGUID = EXCLUDED.UserGUID, DurabilitySmall = EXCLUDED.DurabilitySmall;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_LuckyItemDelete(p_name varchar, p_code integer, p_serial bigint)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_LuckyItemInfo WHERE Name = p_name AND ItemCode = p_code AND ItemSerial = p_serial;
$$;
