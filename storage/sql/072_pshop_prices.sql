-- The prices a player set on the items of its personal shop, one row per inventory position.

CREATE TABLE IF NOT EXISTS vyronline.T_PShopItemValueInfo (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    ItemInvenNum integer NOT NULL,
    ItemSerial bigint NOT NULL DEFAULT 0,
    Money integer NOT NULL DEFAULT 0,
    BlessJewelValue integer NOT NULL DEFAULT 0,
    SoulJewelValue integer NOT NULL DEFAULT 0,
    ChaosJewelValue integer NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID, Name, ItemInvenNum)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_PShopItemValueInfoLoad(p_account varchar, p_name varchar)
RETURNS TABLE ("ItemInvenNum" integer, "ItemSerial" bigint, "Money" integer, "BlessJewelValue" integer,
               "SoulJewelValue" integer, "ChaosJewelValue" integer)
LANGUAGE sql STABLE AS $$
    SELECT v.ItemInvenNum, v.ItemSerial, v.Money, v.BlessJewelValue, v.SoulJewelValue, v.ChaosJewelValue
    FROM vyronline.T_PShopItemValueInfo v WHERE v.AccountID = p_account AND v.Name = p_name
    ORDER BY v.ItemInvenNum;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PShopItemValueInfoSave(p_account varchar, p_name varchar,
                                                                 p_position integer, p_serial bigint,
                                                                 p_money integer, p_bless integer, p_soul integer,
                                                                 p_chaos integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_PShopItemValueInfo AS v (AccountID, Name, ItemInvenNum, ItemSerial, Money,
                                                     BlessJewelValue, SoulJewelValue, ChaosJewelValue)
    VALUES (p_account, p_name, p_position, p_serial, p_money, p_bless, p_soul, p_chaos)
    ON CONFLICT (AccountID, Name, ItemInvenNum) DO UPDATE
    SET ItemSerial = EXCLUDED.ItemSerial, Money = EXCLUDED.Money, BlessJewelValue = EXCLUDED.BlessJewelValue,
        SoulJewelValue = EXCLUDED.SoulJewelValue, ChaosJewelValue = EXCLUDED.ChaosJewelValue;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PShopItemValueInfoDel(p_account varchar, p_name varchar,
                                                                p_position integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_PShopItemValueInfo v
    WHERE v.AccountID = p_account AND v.Name = p_name AND v.ItemInvenNum = p_position;
$$;

-- An item moved within the inventory keeps its prices; a price already at the new position gives way.
CREATE OR REPLACE FUNCTION vyronline.Zolt_PShopItemMove(p_account varchar, p_name varchar, p_old integer,
                                                        p_new integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_PShopItemValueInfo v
    WHERE v.AccountID = p_account AND v.Name = p_name AND v.ItemInvenNum = p_new AND p_new <> p_old
      AND EXISTS (SELECT 1 FROM vyronline.T_PShopItemValueInfo o
                  WHERE o.AccountID = p_account AND o.Name = p_name AND o.ItemInvenNum = p_old);
    UPDATE vyronline.T_PShopItemValueInfo v SET ItemInvenNum = p_new
    WHERE v.AccountID = p_account AND v.Name = p_name AND v.ItemInvenNum = p_old;
$$;
