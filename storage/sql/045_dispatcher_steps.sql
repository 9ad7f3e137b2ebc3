-- Tables the storage dispatcher's one-statement steps write directly. The procedures those steps
-- call belong to their feature families and come with them.
CREATE TABLE IF NOT EXISTS vyronline.C_PlayerKiller_Info (
    Victim varchar(10) NOT NULL,
    Killer varchar(10) NOT NULL,
    KillDate timestamp NOT NULL
);

CREATE TABLE IF NOT EXISTS vyronline.CustomQuest (
    Name varchar(10) PRIMARY KEY,
    Quest integer NOT NULL DEFAULT 0,
    Step integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.CashShopInventory (
    AccountID varchar(10),
    BaseItemCode integer NOT NULL
);

CREATE TABLE IF NOT EXISTS vyronline.T_Event_Inventory (
    AccountID varchar(10),
    Name varchar(10) PRIMARY KEY,
    Inventory bytea
);

CREATE TABLE IF NOT EXISTS vyronline.T_EventMapEnterLimit (
    Name varchar(10) PRIMARY KEY,
    BloodCastle integer NOT NULL DEFAULT 0,
    ChaosCastle integer NOT NULL DEFAULT 0,
    DevilSquare integer NOT NULL DEFAULT 0,
    DoppelGanger integer NOT NULL DEFAULT 0,
    ImperialGuardian integer NOT NULL DEFAULT 0,
    IllusionTempleRenewal integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO (
    G_Number integer NOT NULL,
    Name varchar(10) NOT NULL
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO (
    G_Number integer PRIMARY KEY,
    G_Name varchar(8) NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (
    G_Number integer PRIMARY KEY,
    G_Name varchar(8) NOT NULL DEFAULT '',
    MarkCnt integer NOT NULL DEFAULT 0
);
