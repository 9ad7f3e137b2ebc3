-- The guild obelisk war of a server group: registered guilds (their master registered with them) and
-- members, guild marks, the winners and the war's state. Results of the registrations:
--   guild:  0 registered, 3 the war holds its most guilds, 4 a guild of that name is registered
--   member: 0 registered, 7 the guild is not registered, 8 the character is registered already,
--           9 the guild holds its most members
--   entry:  0 registered, 11 not registered
-- The limits are rows of Zolt_ARCA_BATTLE_SETTINGS.

ALTER TABLE vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO ADD COLUMN IF NOT EXISTS JoinDate timestamp
    NOT NULL DEFAULT LOCALTIMESTAMP;
CREATE UNIQUE INDEX IF NOT EXISTS Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO_Name
    ON vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO (Name);
ALTER TABLE vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO ADD COLUMN IF NOT EXISTS JoinDate timestamp
    NOT NULL DEFAULT LOCALTIMESTAMP;

CREATE TABLE IF NOT EXISTS vyronline.Zolt_ARCA_BATTLE_SETTINGS (
    Name varchar(40) PRIMARY KEY,
    Value integer NOT NULL
);
INSERT INTO vyronline.Zolt_ARCA_BATTLE_SETTINGS (Name, Value) VALUES ('MaxGuilds', 6), ('MaxGuildMembers', 20)
ON CONFLICT (Name) DO NOTHING;

CREATE TABLE IF NOT EXISTS vyronline.Zolt_ARCA_BATTLE_WIN_GUILD (
    G_Name varchar(8) NOT NULL,
    G_Number integer PRIMARY KEY,
    OuccupyObelisk integer NOT NULL DEFAULT 0,
    ObeliskGroup integer NOT NULL DEFAULT 0,
    LeftTime bigint NOT NULL DEFAULT 0,
    WinDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE TABLE IF NOT EXISTS vyronline.Zolt_ARCA_BATTLE_PROC (
    Id integer PRIMARY KEY DEFAULT 1 CHECK (Id = 1),
    State integer NOT NULL DEFAULT 0
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleGuildInsert(p_guild varchar, p_master varchar, p_number integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g
               WHERE g.G_Name = p_guild OR g.G_Number = p_number) THEN
        RETURN QUERY SELECT 4;
    ELSIF (SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO)
          >= (SELECT s.Value FROM vyronline.Zolt_ARCA_BATTLE_SETTINGS s WHERE s.Name = 'MaxGuilds') THEN
        RETURN QUERY SELECT 3;
    ELSE
        INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO (G_Number, G_Name) VALUES (p_number, p_guild);
        INSERT INTO vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO (G_Number, Name) VALUES (p_number, p_master)
        ON CONFLICT (Name) DO UPDATE SET G_Number = EXCLUDED.G_Number;
        RETURN QUERY SELECT 0;
    END IF;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleGuildMemberInsert(p_guild varchar, p_name varchar,
                                                                      p_number integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g WHERE g.G_Number = p_number) THEN
        RETURN QUERY SELECT 7;
    ELSIF EXISTS (SELECT 1 FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m WHERE m.Name = p_name) THEN
        RETURN QUERY SELECT 8;
    ELSIF (SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m WHERE m.G_Number = p_number)
          >= (SELECT s.Value FROM vyronline.Zolt_ARCA_BATTLE_SETTINGS s WHERE s.Name = 'MaxGuildMembers') THEN
        RETURN QUERY SELECT 9;
    ELSE
        INSERT INTO vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO (G_Number, Name) VALUES (p_number, p_name);
        RETURN QUERY SELECT 0;
    END IF;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMemberSelect(p_name varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m WHERE m.Name = p_name)
                THEN 0 ELSE 11 END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleWinGuildInsert(p_guild varchar, p_number integer,
                                                                   p_obelisk integer, p_group integer,
                                                                   p_left bigint)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.Zolt_ARCA_BATTLE_WIN_GUILD AS w (G_Name, G_Number, OuccupyObelisk, ObeliskGroup, LeftTime)
    VALUES (p_guild, p_number, p_obelisk, p_group, p_left)
    ON CONFLICT (G_Number) DO UPDATE SET G_Name = EXCLUDED.G_Name, OuccupyObelisk = EXCLUDED.OuccupyObelisk,
                                         ObeliskGroup = EXCLUDED.ObeliskGroup, LeftTime = EXCLUDED.LeftTime,
                                         WinDate = LOCALTIMESTAMP;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleWinGuildSelect()
RETURNS TABLE ("G_Name" varchar, "G_Number" integer, "OuccupyObelisk" integer, "ObeliskGroup" integer)
LANGUAGE sql STABLE AS $$
    SELECT w.G_Name, w.G_Number, w.OuccupyObelisk, w.ObeliskGroup FROM vyronline.Zolt_ARCA_BATTLE_WIN_GUILD w
    ORDER BY w.WinDate, w.G_Number;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleProcInsert(p_state integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.Zolt_ARCA_BATTLE_PROC AS p (Id, State) VALUES (1, p_state)
    ON CONFLICT (Id) DO UPDATE SET State = EXCLUDED.State;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleProcSelect()
RETURNS TABLE ("State" integer)
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT p.State FROM vyronline.Zolt_ARCA_BATTLE_PROC p WHERE p.Id = 1), 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleGuildNamesSelect()
RETURNS TABLE ("G_Name" varchar)
LANGUAGE sql STABLE AS $$
    SELECT g.G_Name FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g ORDER BY g.JoinDate, g.G_Number;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMemberUnderSelect(p_guild varchar)
RETURNS TABLE ("MemberCount" integer)
LANGUAGE sql STABLE AS $$
    SELECT count(m.Name)::integer FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g
    LEFT JOIN vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m ON m.G_Number = g.G_Number
    WHERE g.G_Name = p_guild;
$$;

-- Negative by the members the guild lacks, else its members over the minimum.
CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMinGuildSelect(p_guild varchar, p_minimum integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql STABLE AS $$
    SELECT m."MemberCount" - p_minimum FROM vyronline.Zolt_ArcaBattleMemberUnderSelect(p_guild) m;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMinGuildDelete(p_guild varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m
    WHERE m.G_Number IN (SELECT g.G_Number FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g WHERE g.G_Name = p_guild);
    DELETE FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g WHERE g.G_Name = p_guild;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleGuildMemberSelect(p_number integer)
RETURNS TABLE ("MemberCount" integer)
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m WHERE m.G_Number = p_number;
$$;

-- The guild's marks, -1 when it registered none.
CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMarkCntSelect(p_number integer)
RETURNS TABLE ("MarkCnt" integer)
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT r.MarkCnt FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG r WHERE r.G_Number = p_number),
                    -1);
$$;

-- Marks are added to the guild's count; 1 when stored.
CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMarkInsert(p_guild varchar, p_number integer, p_master varchar,
                                                               p_marks bigint)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG AS r (G_Number, G_Name, MarkCnt)
    VALUES (p_number, p_guild, least(p_marks, 2147483647)::integer)
    ON CONFLICT (G_Number) DO UPDATE SET G_Name = EXCLUDED.G_Name,
                                         MarkCnt = least(r.MarkCnt::bigint + p_marks, 2147483647)::integer;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleTopRankSelect()
RETURNS TABLE ("G_Name" varchar, "MarkCnt" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.G_Name, r.MarkCnt FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG r
    WHERE r.MarkCnt > 0 ORDER BY r.MarkCnt DESC, r.G_Number LIMIT 6;
$$;

-- The guild's place among all guilds with marks (1 the most), and its marks; 0 and 0 without marks.
CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMarkRankSelect(p_number integer)
RETURNS TABLE ("Rank" integer, "MarkCnt" integer)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(ranked.place, 0)::integer, coalesce(ranked.MarkCnt, 0)
    FROM (SELECT 1) one
    LEFT JOIN (SELECT r.G_Number, r.MarkCnt, row_number() OVER (ORDER BY r.MarkCnt DESC, r.G_Number) AS place
               FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG r WHERE r.MarkCnt > 0) ranked
           ON ranked.G_Number = p_number;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleAllMarkCntSelect()
RETURNS TABLE ("G_Name" varchar, "MarkCnt" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.G_Name, r.MarkCnt FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG r ORDER BY r.MarkCnt DESC, r.G_Number;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleAllJoinUserSelect()
RETURNS TABLE ("G_Name" varchar, "Number" integer, "CharName" varchar)
LANGUAGE sql STABLE AS $$
    SELECT g.G_Name, m.G_Number, m.Name FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO m
    JOIN vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO g ON g.G_Number = m.G_Number
    ORDER BY g.G_Number, m.JoinDate, m.Name;
$$;

-- The registrations of a war that ended.
CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleInfoDelete()
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO;
    DELETE FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleGuildMarkInfoAllDel()
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_ArcaBattleMarkRegDel(p_number integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG r WHERE r.G_Number = p_number;
$$;
