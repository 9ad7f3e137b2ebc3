-- The cash shop's stored items of an account (type 83 its own box, 71 its gift box) and the
-- remaining time of periodic items; the balances are in T_InGameShop_Point.

CREATE SEQUENCE IF NOT EXISTS vyronline.CashShopInventory_BaseItemCode;
ALTER TABLE vyronline.CashShopInventory
    ALTER COLUMN BaseItemCode SET DEFAULT nextval('vyronline.CashShopInventory_BaseItemCode'),
    ADD COLUMN IF NOT EXISTS MainItemCode integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS InventoryType integer NOT NULL DEFAULT 83,
    ADD COLUMN IF NOT EXISTS PackageMainIndex integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ProductBaseIndex integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ProductMainIndex integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS CoinValue double precision NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ProductType integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS GiftName varchar(10) NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS GiftText varchar(200) NOT NULL DEFAULT '';
CREATE UNIQUE INDEX IF NOT EXISTS CashShopInventory_Key ON vyronline.CashShopInventory (BaseItemCode);
CREATE INDEX IF NOT EXISTS CashShopInventory_Account ON vyronline.CashShopInventory (AccountID, InventoryType);

CREATE TABLE IF NOT EXISTS vyronline.CashShopPeriodicItem (
    ItemSerial integer PRIMARY KEY,
    Time integer NOT NULL DEFAULT 0
);

-- Today's entries of a character into the six instanced event maps, the play-time event state of an
-- account and the accumulated blood castle score of a character.

CREATE OR REPLACE FUNCTION vyronline.YX_EventMapEnterCount_Get(p_name varchar)
RETURNS TABLE ("BloodCastle" integer, "ChaosCastle" integer, "DevilSquare" integer, "DoppelGanger" integer,
               "ImperialGuardian" integer, "IllusionTempleRenewal" integer)
LANGUAGE sql AS $$
    SELECT e.BloodCastle, e.ChaosCastle, e.DevilSquare, e.DoppelGanger, e.ImperialGuardian, e.IllusionTempleRenewal
    FROM vyronline.T_EventMapEnterLimit e WHERE e.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_EventMapEnterCount_Set(p_name varchar, p_bc integer, p_cc integer,
                                                               p_ds integer, p_dg integer, p_ig integer,
                                                               p_it integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_EventMapEnterLimit AS e VALUES (p_name, p_bc, p_cc, p_ds, p_dg, p_ig, p_it)
    ON CONFLICT (Name) DO UPDATE
    SET BloodCastle = EXCLUDED.BloodCastle, ChaosCastle = EXCLUDED.ChaosCastle, DevilSquare = EXCLUDED.DevilSquare,
        DoppelGanger = EXCLUDED.DoppelGanger, ImperialGuardian = EXCLUDED.ImperialGuardian,
        IllusionTempleRenewal = EXCLUDED.IllusionTempleRenewal;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_PlayTimeEvent (
    AccountID varchar(10) PRIMARY KEY,
    PlayTime integer NOT NULL DEFAULT 0,
    Grade integer NOT NULL DEFAULT 0
);

-- The grade first, the play time second.
CREATE OR REPLACE FUNCTION vyronline.YX_PlayTimeEventLoad(p_account varchar)
RETURNS TABLE ("Grade" integer, "PlayTime" integer)
LANGUAGE sql AS $$
    SELECT p.Grade, p.PlayTime FROM vyronline.T_PlayTimeEvent p WHERE p.AccountID = p_account;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_PlayTimeEventSave(p_account varchar, p_grade integer, p_time integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_PlayTimeEvent AS p (AccountID, PlayTime, Grade) VALUES (p_account, p_time, p_grade)
    ON CONFLICT (AccountID) DO UPDATE SET PlayTime = EXCLUDED.PlayTime, Grade = EXCLUDED.Grade;
    SELECT 1;
$$;

CREATE TABLE IF NOT EXISTS vyronline.RankingBloodCastle (
    Name varchar(10) PRIMARY KEY,
    Score integer NOT NULL DEFAULT 0
);

-- The names whose chat a character blocks, one per slot 0 to 19.

CREATE TABLE IF NOT EXISTS vyronline.T_ChattingBlockUser (
    Name varchar(10) NOT NULL,
    SlotNum integer NOT NULL,
    BlockUser varchar(10) NOT NULL,
    PRIMARY KEY (Name, SlotNum)
);

CREATE OR REPLACE FUNCTION vyronline.YX_ChattingBlockUserLoad(p_name varchar)
RETURNS TABLE ("SlotNum" integer, "BlockUser" varchar)
LANGUAGE sql AS $$
    SELECT b.SlotNum, b.BlockUser FROM vyronline.T_ChattingBlockUser b WHERE b.Name = p_name ORDER BY b.SlotNum;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_ChattingBlockUserInsert(p_name varchar, p_slot integer, p_blocked varchar)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_ChattingBlockUser AS b (Name, SlotNum, BlockUser) VALUES (p_name, p_slot, p_blocked)
    ON CONFLICT (Name, SlotNum) DO UPDATE SET BlockUser = EXCLUDED.BlockUser;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_ChattingBlockUserDel(p_name varchar, p_blocked varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_ChattingBlockUser b WHERE b.Name = p_name AND b.BlockUser = p_blocked;
$$;
