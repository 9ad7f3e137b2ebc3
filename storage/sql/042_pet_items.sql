-- Levels of the levelling pets by item serial, and the battlefield's records per server group.

CREATE TABLE IF NOT EXISTS vyronline.T_PetItem_Info (
    ItemSerial bigint PRIMARY KEY,
    Pet_Level integer NOT NULL DEFAULT 1,
    Pet_Exp bigint NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_BattleCore_PetItemInfo (
    ItemSerial bigint NOT NULL,
    ServerGroup integer NOT NULL,
    Pet_Level integer NOT NULL DEFAULT 1,
    Pet_Exp bigint NOT NULL DEFAULT 0,
    PRIMARY KEY (ItemSerial, ServerGroup)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_LoadPetItemInfo(p_serial bigint, p_group integer)
RETURNS TABLE ("Pet_Level" integer, "Pet_Exp" bigint)
LANGUAGE sql STABLE AS $$
    SELECT p.Pet_Level, p.Pet_Exp FROM vyronline.Zolt_BattleCore_PetItemInfo p
    WHERE p.ItemSerial = p_serial AND p.ServerGroup = p_group;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_SavePetItemInfo(p_serial bigint, p_group integer,
                                                                     p_level integer, p_exp bigint)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.Zolt_BattleCore_PetItemInfo AS p (ItemSerial, ServerGroup, Pet_Level, Pet_Exp)
    VALUES (p_serial, p_group, p_level, p_exp)
    ON CONFLICT (ItemSerial, ServerGroup) DO UPDATE SET Pet_Level = EXCLUDED.Pet_Level, Pet_Exp = EXCLUDED.Pet_Exp;
$$;
