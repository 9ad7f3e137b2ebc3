-- Characters of the storage service (main game database, schema vyronline): the five slots of an
-- account, the character rows with their blobs (Inventory 237 stored items of 32 bytes, MagicList
-- 450 bytes, Quest 100 bytes), the list preview, game-master records, option data, the name
-- record and the procedures of creation and deletion. Account ids are plain texts here; the
-- accounts themselves live with the login service.
-- The nine columns RESETS ... GiftItem carry the default names of SQLTables.ini.

CREATE TABLE IF NOT EXISTS vyronline.AccountCharacter (
    Id varchar(10) PRIMARY KEY,
    GameID1 varchar(10),
    GameID2 varchar(10),
    GameID3 varchar(10),
    GameID4 varchar(10),
    GameID5 varchar(10),
    GameIDC varchar(10),
    MoveCnt smallint NOT NULL DEFAULT 0,
    WarehouseExpansion smallint NOT NULL DEFAULT 0,
    SecCode integer NOT NULL DEFAULT 0,
    ExtClass smallint NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.Character (
    Name varchar(10) PRIMARY KEY,
    AccountID varchar(10) NOT NULL,
    cLevel integer NOT NULL DEFAULT 1,
    mLevel integer NOT NULL DEFAULT 0,
    Class smallint NOT NULL DEFAULT 0,
    LevelUpPoint integer NOT NULL DEFAULT 0,
    mlPoint integer NOT NULL DEFAULT 0,
    Experience bigint NOT NULL DEFAULT 0,
    mlExperience bigint NOT NULL DEFAULT 0,
    mlNextExp bigint NOT NULL DEFAULT 0,
    Strength integer NOT NULL DEFAULT 0,
    Dexterity integer NOT NULL DEFAULT 0,
    Vitality integer NOT NULL DEFAULT 0,
    Energy integer NOT NULL DEFAULT 0,
    Leadership integer NOT NULL DEFAULT 0,
    Money integer NOT NULL DEFAULT 0,
    Life double precision NOT NULL DEFAULT 0,
    MaxLife double precision NOT NULL DEFAULT 0,
    Mana double precision NOT NULL DEFAULT 0,
    MaxMana double precision NOT NULL DEFAULT 0,
    MapNumber smallint NOT NULL DEFAULT 0,
    MapPosX smallint NOT NULL DEFAULT 125,
    MapPosY smallint NOT NULL DEFAULT 125,
    MapDir smallint NOT NULL DEFAULT 0,
    PkCount integer NOT NULL DEFAULT 0,
    PkLevel integer NOT NULL DEFAULT 3,
    PkTime integer NOT NULL DEFAULT 0,
    CtlCode smallint NOT NULL DEFAULT 0,
    ChatLimitTime integer NOT NULL DEFAULT 0,
    Married smallint NOT NULL DEFAULT 0,
    MarryName varchar(10),
    InventoryExpansion smallint NOT NULL DEFAULT 0,
    WinDuels integer NOT NULL DEFAULT 0,
    LoseDuels integer NOT NULL DEFAULT 0,
    BlockChatTime bigint NOT NULL DEFAULT 0,
    PenaltyMask integer NOT NULL DEFAULT 0,
    Ruud integer NOT NULL DEFAULT 0,
    PlayGuide smallint NOT NULL DEFAULT 0,
    FruitAddPoint integer NOT NULL DEFAULT 0,
    FruitSubPoint integer NOT NULL DEFAULT 0,
    AutoReset integer NOT NULL DEFAULT 0,
    QuestIndex integer NOT NULL DEFAULT 0,
    QuestVar integer NOT NULL DEFAULT 0,
    QuestState integer NOT NULL DEFAULT 0,
    QuestStat integer NOT NULL DEFAULT 0,
    RESETS integer NOT NULL DEFAULT 0,
    GRANDRESET integer NOT NULL DEFAULT 0,
    GRBonusSTR integer NOT NULL DEFAULT 0,
    GRBonusAGI integer NOT NULL DEFAULT 0,
    GRBonusVIT integer NOT NULL DEFAULT 0,
    GRBonusENE integer NOT NULL DEFAULT 0,
    GRBonusCMD integer NOT NULL DEFAULT 0,
    CustomQuestOn integer NOT NULL DEFAULT 0,
    GiftItem integer NOT NULL DEFAULT 0,
    Inventory bytea,
    MagicList bytea,
    Quest bytea
);
CREATE INDEX IF NOT EXISTS character_account ON vyronline.Character (AccountID);
-- One name whatever its letter case.
CREATE UNIQUE INDEX IF NOT EXISTS character_name_folded ON vyronline.Character (lower(Name));

CREATE OR REPLACE VIEW vyronline.vCharacterPreview AS
    SELECT Name, cLevel, Class, CtlCode FROM vyronline.Character;

-- The guild tables belong to the extended service; the character list reads a member's status.
CREATE TABLE IF NOT EXISTS vyronline.GuildMember (
    Name varchar(10) PRIMARY KEY,
    G_Name varchar(8) NOT NULL,
    G_Status smallint NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.T_GMSystem (
    Name varchar(10) PRIMARY KEY,
    AuthorityMask integer NOT NULL DEFAULT 0,
    Expiry date NOT NULL
);

CREATE TABLE IF NOT EXISTS vyronline.OptionData (
    Name varchar(10) PRIMARY KEY,
    GameOption smallint NOT NULL DEFAULT 0,
    Qkey smallint NOT NULL DEFAULT 0,
    Wkey smallint NOT NULL DEFAULT 0,
    Ekey smallint NOT NULL DEFAULT 0,
    ChatWindow smallint NOT NULL DEFAULT 0,
    Rkey smallint NOT NULL DEFAULT 0,
    QWERLevel integer NOT NULL DEFAULT 0,
    EnableChangeMode smallint NOT NULL DEFAULT 0,
    PlayGuideLvL integer NOT NULL DEFAULT 0,
    PlayGuideCheck smallint NOT NULL DEFAULT 0,
    SkillKey bytea
);

-- Names recorded by a save; a name may be recorded more than once.
CREATE TABLE IF NOT EXISTS vyronline.T_CurCharName (
    Name varchar(10) NOT NULL,
    RecordedAt timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

-- Real names and home servers of battlefield copies, written when a character is copied there.
CREATE TABLE IF NOT EXISTS vyronline.Zolt_BattleCore_RealName (
    Name varchar(10) PRIMARY KEY,
    RealName varchar(10) NOT NULL,
    ServerCode integer NOT NULL
);

-- Result 1 created; 0 the name is refused (shorter than 4 or longer than 10 characters, or taken
-- in any letter case). The class byte carries the class in its high four bits.
CREATE OR REPLACE FUNCTION vyronline.YX_CreateCharacter(p_account varchar, p_name varchar, p_class integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_kind integer := (p_class >> 4) & 15;
    str integer; dex integer; vit integer; ene integer; lead integer; hp double precision; mp double precision;
BEGIN
    IF p_name IS NULL OR length(p_name) < 4 OR length(p_name) > 10
       OR EXISTS (SELECT 1 FROM vyronline.Character c WHERE lower(c.Name) = lower(p_name)) THEN
        RETURN QUERY SELECT 0;
        RETURN;
    END IF;
    SELECT b.s, b.d, b.v, b.e, b.l, b.hp, b.mp INTO str, dex, vit, ene, lead, hp, mp
    FROM (VALUES (0, 18, 18, 15, 30, 0, 60.0, 60.0), (1, 28, 20, 25, 10, 0, 110.0, 20.0),
                 (2, 22, 25, 20, 15, 0, 80.0, 30.0), (3, 26, 26, 26, 26, 0, 110.0, 60.0),
                 (4, 26, 20, 20, 15, 25, 90.0, 40.0), (5, 21, 21, 18, 23, 0, 70.0, 40.0),
                 (6, 32, 27, 25, 20, 0, 100.0, 40.0), (7, 30, 30, 25, 24, 0, 90.0, 40.0))
         AS b(k, s, d, v, e, l, hp, mp)
    WHERE b.k = LEAST(v_kind, 7);
    INSERT INTO vyronline.Character (Name, AccountID, Class, Strength, Dexterity, Vitality, Energy, Leadership,
                                     Life, MaxLife, Mana, MaxMana)
    VALUES (p_name, p_account, p_class, str, dex, vit, ene, lead, hp, hp, mp, mp);
    RETURN QUERY SELECT 1;
END;
$$;

-- QueryResult 1 when the character was deleted, 0 when there was none.
CREATE OR REPLACE FUNCTION vyronline.Zolt_DeleteCharacter(p_name varchar)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.OptionData o WHERE o.Name = p_name;
    DELETE FROM vyronline.Character c WHERE c.Name = p_name;
    IF FOUND THEN
        RETURN QUERY SELECT 1;
    ELSE
        RETURN QUERY SELECT 0;
    END IF;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_GetRealName(p_name varchar)
RETURNS TABLE ("RealName" varchar, "ServerCode" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.RealName, r.ServerCode FROM vyronline.Zolt_BattleCore_RealName r WHERE r.Name = p_name;
$$;
