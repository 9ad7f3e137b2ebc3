-- The companion inventory of characters (102 stored items of 32 bytes); the event inventory's table
-- comes with the dispatcher's steps. DbVersion 3 marks boxes of 32-byte item records.

CREATE TABLE IF NOT EXISTS vyronline.PetWarehouse (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) PRIMARY KEY,
    DbVersion integer NOT NULL DEFAULT 3,
    SubEquip integer NOT NULL DEFAULT 0,
    Items bytea
);
