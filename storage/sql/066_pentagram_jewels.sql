-- The jewels set into pentagram items: one row per jewel of a character's jewel place.

CREATE TABLE IF NOT EXISTS vyronline.T_PentagramInfo (
    UserGUID integer NOT NULL,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    JewelPos integer NOT NULL,
    JewelIndex integer NOT NULL,
    ItemType integer NOT NULL DEFAULT 0,
    ItemIndex integer NOT NULL DEFAULT 0,
    MainAttribute integer NOT NULL DEFAULT 0,
    JewelLevel integer NOT NULL DEFAULT 0,
    Rank1 integer NOT NULL DEFAULT 0,
    Rank1Level integer NOT NULL DEFAULT 0,
    Rank2 integer NOT NULL DEFAULT 0,
    Rank2Level integer NOT NULL DEFAULT 0,
    Rank3 integer NOT NULL DEFAULT 0,
    Rank3Level integer NOT NULL DEFAULT 0,
    Rank4 integer NOT NULL DEFAULT 0,
    Rank4Level integer NOT NULL DEFAULT 0,
    Rank5 integer NOT NULL DEFAULT 0,
    Rank5Level integer NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name, JewelPos, JewelIndex)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_PentagramInfoSelect(p_guid integer, p_account varchar, p_name varchar,
                                                              p_place integer)
RETURNS TABLE ("JewelIndex" integer, "MainAttribute" integer, "ItemType" integer, "ItemIndex" integer,
               "JewelLevel" integer, "Rank1" integer, "Rank1Level" integer, "Rank2" integer, "Rank2Level" integer,
               "Rank3" integer, "Rank3Level" integer, "Rank4" integer, "Rank4Level" integer, "Rank5" integer,
               "Rank5Level" integer)
LANGUAGE sql STABLE AS $$
    SELECT p.JewelIndex, p.MainAttribute, p.ItemType, p.ItemIndex, p.JewelLevel, p.Rank1, p.Rank1Level, p.Rank2,
           p.Rank2Level, p.Rank3, p.Rank3Level, p.Rank4, p.Rank4Level, p.Rank5, p.Rank5Level
    FROM vyronline.T_PentagramInfo p
    WHERE p.AccountID = p_account AND p.Name = p_name AND p.JewelPos = p_place ORDER BY p.JewelIndex;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PentagramInfoUpdate(p_guid integer, p_account varchar, p_name varchar,
                                                              p_place integer, p_index integer, p_type integer,
                                                              p_item integer, p_attribute integer, p_level integer,
                                                              p_r1 integer, p_l1 integer, p_r2 integer, p_l2 integer,
                                                              p_r3 integer, p_l3 integer, p_r4 integer, p_l4 integer,
                                                              p_r5 integer, p_l5 integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_PentagramInfo AS p (UserGUID, AccountID, Name, JewelPos, JewelIndex, ItemType, ItemIndex,
                                                MainAttribute, JewelLevel, Rank1, Rank1Level, Rank2, Rank2Level,
                                                Rank3, Rank3Level, Rank4, Rank4Level, Rank5, Rank5Level)
    VALUES (p_guid, p_account, p_name, p_place, p_index, p_type, p_item, p_attribute, p_level, p_r1, p_l1, p_r2,
            p_l2, p_r3, p_l3, p_r4, p_l4, p_r5, p_l5)
    ON CONFLICT (AccountID, Name, JewelPos, JewelIndex) DO UPDATE
    SET UserGUID = EXCLUDED.UserGUID, ItemType = EXCLUDED.ItemType, ItemIndex = EXCLUDED.ItemIndex,
        MainAttribute = EXCLUDED.MainAttribute, JewelLevel = EXCLUDED.JewelLevel, Rank1 = EXCLUDED.Rank1,
        Rank1Level = EXCLUDED.Rank1Level, Rank2 = EXCLUDED.Rank2, Rank2Level = EXCLUDED.Rank2Level,
        Rank3 = EXCLUDED.Rank3, Rank3Level = EXCLUDED.Rank3Level, Rank4 = EXCLUDED.Rank4,
        Rank4Level = EXCLUDED.Rank4Level, Rank5 = EXCLUDED.Rank5, Rank5Level = EXCLUDED.Rank5Level;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PentagramInfoDelete(p_guid integer, p_account varchar, p_name varchar,
                                                              p_place integer, p_index integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_PentagramInfo p
    WHERE p.AccountID = p_account AND p.Name = p_name AND p.JewelPos = p_place AND p.JewelIndex = p_index;
$$;
