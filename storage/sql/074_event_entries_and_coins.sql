-- Event entries of characters (one row per entry, types 0 to 5), the best evolving-monster score and
-- damage of each character, and the lucky coins of each account.

CREATE TABLE IF NOT EXISTS vyronline.Zolt_EventEntryCount (
    id bigserial PRIMARY KEY,
    Name varchar(10) NOT NULL,
    EventEntryType integer NOT NULL,
    EventEntryDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);
CREATE INDEX IF NOT EXISTS Zolt_EventEntryCount_Name ON vyronline.Zolt_EventEntryCount (Name, EventEntryType);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_EvoMonRanking (
    Name varchar(10) PRIMARY KEY,
    TotalScore integer NOT NULL DEFAULT 0,
    TotalDamage integer NOT NULL DEFAULT 0,
    LastSummonDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE TABLE IF NOT EXISTS vyronline.LuckyCoin (
    AccountID varchar(10) PRIMARY KEY,
    LuckyCoin integer DEFAULT 0
);
