-- Guilds of the extended service (main game database): the guild rows with their union and rival,
-- mark and notice; the members live in GuildMember (040). Creation, the castle siege's guild
-- check and the guild period buffs are procedures.

CREATE TABLE IF NOT EXISTS vyronline.Guild (
    Number serial UNIQUE,
    G_Name varchar(8) PRIMARY KEY,
    G_Master varchar(10) NOT NULL,
    G_Score integer NOT NULL DEFAULT 0,
    G_Type smallint NOT NULL DEFAULT 0,
    G_Rival integer NOT NULL DEFAULT 0,
    G_Union integer NOT NULL DEFAULT 0,
    G_Mark bytea,
    G_Notice bytea
);

ALTER TABLE vyronline.GuildMember ADD COLUMN IF NOT EXISTS G_Level integer NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS guildmember_guild ON vyronline.GuildMember (G_Name);

-- Guilds registered for the castle siege: their relations are frozen and they cannot be ended.
CREATE TABLE IF NOT EXISTS vyronline.SiegeGuildList (
    G_Name varchar(8) PRIMARY KEY
);

-- Result 0 created (the guild row and its master as member with status 128); 1 the name is
-- taken; 2 the master is in a guild already.
CREATE OR REPLACE FUNCTION vyronline.YX_GuildCreate(p_guild varchar, p_master varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM vyronline.Guild g WHERE g.G_Name = p_guild) THEN
        RETURN QUERY SELECT 1;
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.GuildMember m WHERE m.Name = p_master) THEN
        RETURN QUERY SELECT 2;
        RETURN;
    END IF;
    INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES (p_guild, p_master);
    INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES (p_master, p_guild, 128);
    RETURN QUERY SELECT 0;
END;
$$;

-- 1 when the guild takes part in the castle siege, else 0.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_CheckSiegeGuildList(p_guild varchar)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM vyronline.SiegeGuildList s WHERE s.G_Name = p_guild) THEN 1 ELSE 0 END;
$$;

-- The period buffs of the guild's members end with the guild's buffs.
CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodBuffDeleteGuild(p_number integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.PeriodBuffInfo b
    USING vyronline.GuildMember m, vyronline.Guild g
    WHERE b.Name = m.Name AND m.G_Name = g.G_Name AND g.Number = p_number;
$$;
