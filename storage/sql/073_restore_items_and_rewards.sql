-- The items a character sold and may buy back (one binary list per character, DbVersion 3: records with
-- 32-byte items), and the reward storage: items granted by events until the character takes them.
-- Reward storage results: CheckUseItem 0 the item is there and may be used, 1 no such item, 2 expired.

CREATE TABLE IF NOT EXISTS vyronline.T_RestoreItem_Inventory (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    DbVersion integer NOT NULL DEFAULT 3,
    Inventory bytea,
    PRIMARY KEY (AccountID, Name)
);

-- Keeps the character's row with the version of its list; the list itself is written beside it.
CREATE OR REPLACE FUNCTION vyronline.YX_SetSaveRestoreInventory(p_account varchar, p_name varchar,
                                                                p_version integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_RestoreItem_Inventory AS r (AccountID, Name, DbVersion)
    VALUES (p_account, p_name, p_version)
    ON CONFLICT (AccountID, Name) DO UPDATE SET DbVersion = EXCLUDED.DbVersion;
$$;

-- One row, its list NULL when the character has none.
CREATE OR REPLACE FUNCTION vyronline.YX_GetLoadRestoreInventory(p_account varchar, p_name varchar)
RETURNS TABLE ("Inventory" bytea)
LANGUAGE sql STABLE AS $$
    SELECT r.Inventory FROM (SELECT 1) one
    LEFT JOIN vyronline.T_RestoreItem_Inventory r ON r.AccountID = p_account AND r.Name = p_name;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_VuziruvCase (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    ItemGUID integer NOT NULL,
    StorageType integer NOT NULL,
    RewardSource integer NOT NULL,
    ItemID integer NOT NULL,
    ItemLevel integer NOT NULL DEFAULT 0,
    ItemDurability integer NOT NULL DEFAULT 0,
    ItemOp1 integer NOT NULL DEFAULT 0,
    ItemOp2 integer NOT NULL DEFAULT 0,
    ItemOp3 integer NOT NULL DEFAULT 0,
    ItemExcOption integer NOT NULL DEFAULT 0,
    ItemSetOption integer NOT NULL DEFAULT 0,
    ItemSocketCount integer NOT NULL DEFAULT 0,
    ItemMainAttribute integer NOT NULL DEFAULT 0,
    ItemPexiEvoItemType integer NOT NULL DEFAULT 0,
    ItemPexiEvoItemIndex integer NOT NULL DEFAULT 0,
    AuthCode integer NOT NULL,
    ReceiveDate bigint NOT NULL DEFAULT 0,
    ExpireDate bigint NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name, ItemGUID)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_VuziruvCase_GetItemList(p_account varchar, p_name varchar)
RETURNS TABLE ("StorageType" integer, "RewardSource" integer, "ItemGUID" integer, "ItemID" integer,
               "ItemLevel" integer, "ItemDurability" integer, "ItemOp1" integer, "ItemOp2" integer, "ItemOp3" integer,
               "ItemExcOption" integer, "ItemSetOption" integer, "ItemSocketCount" integer,
               "ItemMainAttribute" integer, "ItemPexiEvoItemType" integer, "ItemPexiEvoItemIndex" integer,
               "AuthCode" integer, "ReceiveDate" bigint, "ExpireDate" bigint)
LANGUAGE sql STABLE AS $$
    SELECT v.StorageType, v.RewardSource, v.ItemGUID, v.ItemID, v.ItemLevel, v.ItemDurability, v.ItemOp1, v.ItemOp2,
           v.ItemOp3, v.ItemExcOption, v.ItemSetOption, v.ItemSocketCount, v.ItemMainAttribute, v.ItemPexiEvoItemType,
           v.ItemPexiEvoItemIndex, v.AuthCode, v.ReceiveDate, v.ExpireDate
    FROM vyronline.T_VuziruvCase v WHERE v.AccountID = p_account AND v.Name = p_name ORDER BY v.ItemGUID;
$$;

-- The item takes the lowest free number (0 to 254) of the character's storage and a random
-- authentication code; a full storage answers no row.
CREATE OR REPLACE FUNCTION vyronline.Zolt_VuziruvCase_AddItem(p_account varchar, p_name varchar,
                                                              p_storage_type integer, p_source integer,
                                                              p_item integer, p_level integer,
                                                              p_durability integer, p_op1 integer, p_op2 integer,
                                                              p_op3 integer, p_excellent integer, p_set integer,
                                                              p_sockets integer, p_attribute integer,
                                                              p_evo_type integer, p_evo_index integer,
                                                              p_receive bigint, p_expire bigint)
RETURNS TABLE ("ItemGUID" integer, "AuthCode" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_guid integer;
    v_code integer := (random() * 2147483646)::integer + 1;
BEGIN
    SELECT min(g) INTO v_guid FROM generate_series(0, 254) g
    WHERE NOT EXISTS (SELECT 1 FROM vyronline.T_VuziruvCase v
                      WHERE v.AccountID = p_account AND v.Name = p_name AND v.ItemGUID = g);
    IF v_guid IS NULL THEN
        RETURN;
    END IF;
    INSERT INTO vyronline.T_VuziruvCase (AccountID, Name, ItemGUID, StorageType, RewardSource, ItemID, ItemLevel,
                                         ItemDurability, ItemOp1, ItemOp2, ItemOp3, ItemExcOption, ItemSetOption,
                                         ItemSocketCount, ItemMainAttribute, ItemPexiEvoItemType,
                                         ItemPexiEvoItemIndex, AuthCode, ReceiveDate, ExpireDate)
    VALUES (p_account, p_name, v_guid, p_storage_type, p_source, p_item, p_level, p_durability, p_op1, p_op2, p_op3,
            p_excellent, p_set, p_sockets, p_attribute, p_evo_type, p_evo_index, v_code, p_receive, p_expire);
    RETURN QUERY SELECT v_guid, v_code;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_VuziruvCase_CheckUseItem(p_item integer, p_guid integer, p_code integer)
RETURNS TABLE ("ResultCode" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN v.ItemID IS NULL THEN 1
                WHEN v.ExpireDate > 0 AND v.ExpireDate < extract(epoch FROM now())::bigint THEN 2
                ELSE 0 END
    FROM (SELECT 1) one
    LEFT JOIN vyronline.T_VuziruvCase v ON v.ItemID = p_item AND v.ItemGUID = p_guid AND v.AuthCode = p_code;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_VuziruvCase_DeleteItem(p_item integer, p_guid integer, p_code integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_VuziruvCase v WHERE v.ItemID = p_item AND v.ItemGUID = p_guid AND v.AuthCode = p_code;
$$;
