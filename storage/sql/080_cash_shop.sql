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
