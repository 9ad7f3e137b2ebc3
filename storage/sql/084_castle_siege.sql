-- The castle of each server group: its cycle dates, owner, treasury and taxes, the gates and statues
-- the owner bought, the guilds registered for the siege with their marks, and the siege guild list of
-- the cycle. The world server's castle code reaches them only through these procedures.

CREATE TABLE IF NOT EXISTS vyronline.VyrCastle_DATA (
    MAP_SVR_GROUP integer PRIMARY KEY,
    SIEGE_START_DATE date NOT NULL,
    SIEGE_END_DATE date NOT NULL,
    SIEGE_GUILDLIST_SETTED integer NOT NULL DEFAULT 0,
    SIEGE_ENDED integer NOT NULL DEFAULT 0,
    CASTLE_OCCUPY integer NOT NULL DEFAULT 0,
    OWNER_GUILD varchar(8) NOT NULL DEFAULT '',
    MONEY bigint NOT NULL DEFAULT 0,
    TAX_RATE_CHAOS integer NOT NULL DEFAULT 0,
    TAX_RATE_STORE integer NOT NULL DEFAULT 0,
    TAX_HUNT_ZONE integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.VyrCastle_NPC (
    MAP_SVR_GROUP integer NOT NULL,
    NPC_NUMBER integer NOT NULL,
    NPC_INDEX integer NOT NULL,
    NPC_DF_LEVEL integer NOT NULL DEFAULT 0,
    NPC_RG_LEVEL integer NOT NULL DEFAULT 0,
    NPC_MAXHP integer NOT NULL DEFAULT 0,
    NPC_HP integer NOT NULL DEFAULT 0,
    NPC_X integer NOT NULL DEFAULT 0,
    NPC_Y integer NOT NULL DEFAULT 0,
    NPC_DIR integer NOT NULL DEFAULT 0,
    PRIMARY KEY (MAP_SVR_GROUP, NPC_NUMBER, NPC_INDEX)
);

CREATE TABLE IF NOT EXISTS vyronline.VyrCastle_REG_SIEGE (
    MAP_SVR_GROUP integer NOT NULL,
    REG_SIEGE_GUILD varchar(8) NOT NULL,
    REG_MARKS integer NOT NULL DEFAULT 0,
    IS_GIVEUP integer NOT NULL DEFAULT 0,
    SEQ_NUM integer NOT NULL DEFAULT 0,
    PRIMARY KEY (MAP_SVR_GROUP, REG_SIEGE_GUILD)
);

CREATE TABLE IF NOT EXISTS vyronline.VyrCastle_SIEGE_GUILDLIST (
    MAP_SVR_GROUP integer NOT NULL,
    GUILD_NAME varchar(8) NOT NULL,
    GUILD_ID integer NOT NULL DEFAULT 0,
    GUILD_INVOLVED integer NOT NULL DEFAULT 0,
    GUILD_SCORE integer NOT NULL DEFAULT 0,
    PRIMARY KEY (MAP_SVR_GROUP, GUILD_NAME)
);

-- The castle row of the group; a group without one gets it now, its cycle starting today, and is told
-- to create its NPCs (FIRST_CREATE 1).
CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetCastleTotalInfo(p_group integer, p_cycle integer)
RETURNS TABLE ("SYEAR" integer, "SMONTH" integer, "SDAY" integer, "EYEAR" integer, "EMONTH" integer,
               "EDAY" integer, "SIEGE_GUILDLIST_SETTED" integer, "SIEGE_ENDED" integer, "CASTLE_OCCUPY" integer,
               "OWNER_GUILD" varchar, "MONEY" bigint, "TAX_RATE_CHAOS" integer, "TAX_RATE_STORE" integer,
               "TAX_HUNT_ZONE" integer, "FIRST_CREATE" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_first integer := 0;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM vyronline.VyrCastle_DATA d WHERE d.MAP_SVR_GROUP = p_group) THEN
        INSERT INTO vyronline.VyrCastle_DATA (MAP_SVR_GROUP, SIEGE_START_DATE, SIEGE_END_DATE)
        VALUES (p_group, current_date, current_date + greatest(p_cycle, 1))
        ON CONFLICT (MAP_SVR_GROUP) DO NOTHING;
        v_first := 1;
    END IF;
    RETURN QUERY
    SELECT extract(year FROM d.SIEGE_START_DATE)::integer, extract(month FROM d.SIEGE_START_DATE)::integer,
           extract(day FROM d.SIEGE_START_DATE)::integer, extract(year FROM d.SIEGE_END_DATE)::integer,
           extract(month FROM d.SIEGE_END_DATE)::integer, extract(day FROM d.SIEGE_END_DATE)::integer,
           d.SIEGE_GUILDLIST_SETTED, d.SIEGE_ENDED, d.CASTLE_OCCUPY, d.OWNER_GUILD, d.MONEY, d.TAX_RATE_CHAOS,
           d.TAX_RATE_STORE, d.TAX_HUNT_ZONE, v_first
    FROM vyronline.VyrCastle_DATA d WHERE d.MAP_SVR_GROUP = p_group;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetCastleNpcInfo(p_group integer)
RETURNS TABLE ("NPC_NUMBER" integer, "NPC_INDEX" integer, "NPC_DF_LEVEL" integer, "NPC_RG_LEVEL" integer,
               "NPC_MAXHP" integer, "NPC_HP" integer, "NPC_X" integer, "NPC_Y" integer, "NPC_DIR" integer)
LANGUAGE sql STABLE AS $$
    SELECT n.NPC_NUMBER, n.NPC_INDEX, n.NPC_DF_LEVEL, n.NPC_RG_LEVEL, n.NPC_MAXHP, n.NPC_HP, n.NPC_X, n.NPC_Y,
           n.NPC_DIR
    FROM vyronline.VyrCastle_NPC n WHERE n.MAP_SVR_GROUP = p_group ORDER BY n.NPC_NUMBER, n.NPC_INDEX;
$$;

-- The owner guild and its master; QueryResult 1 with an owner, 0 without.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetOwnerGuildMaster(p_group integer)
RETURNS TABLE ("QueryResult" integer, "OwnerGuild" varchar, "OwnerGuildMaster" varchar)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN d.CASTLE_OCCUPY = 1 AND d.OWNER_GUILD <> '' THEN 1 ELSE 0 END, d.OWNER_GUILD,
           coalesce(g.G_Master, '')
    FROM vyronline.VyrCastle_DATA d LEFT JOIN vyronline.Guild g ON g.G_Name = d.OWNER_GUILD
    WHERE d.MAP_SVR_GROUP = p_group;
$$;

-- An NPC bought by the owner: 1 stored, 0 when it is stored already.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqNpcBuy(p_group integer, p_number integer, p_index integer,
                                                     p_df integer, p_rg integer, p_maxhp integer, p_hp integer,
                                                     p_x integer, p_y integer, p_dir integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.VyrCastle_NPC VALUES (p_group, p_number, p_index, p_df, p_rg, p_maxhp, p_hp, p_x, p_y,
                                                p_dir)
    ON CONFLICT DO NOTHING;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqNpcUpdate(p_group integer, p_number integer, p_index integer,
                                                        p_df integer, p_rg integer, p_maxhp integer, p_hp integer,
                                                        p_x integer, p_y integer, p_dir integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE sql AS $$
    INSERT INTO vyronline.VyrCastle_NPC VALUES (p_group, p_number, p_index, p_df, p_rg, p_maxhp, p_hp, p_x, p_y,
                                                p_dir)
    ON CONFLICT (MAP_SVR_GROUP, NPC_NUMBER, NPC_INDEX) DO UPDATE
        SET NPC_DF_LEVEL = EXCLUDED.NPC_DF_LEVEL, NPC_RG_LEVEL = EXCLUDED.NPC_RG_LEVEL,
            NPC_MAXHP = EXCLUDED.NPC_MAXHP, NPC_HP = EXCLUDED.NPC_HP, NPC_X = EXCLUDED.NPC_X,
            NPC_Y = EXCLUDED.NPC_Y, NPC_DIR = EXCLUDED.NPC_DIR;
    SELECT 1;
$$;

-- A repair brings the NPC back to its maximum life.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqNpcRepair(p_group integer, p_number integer, p_index integer)
RETURNS TABLE ("QueryResult" integer, "NPC_HP" integer, "NPC_MAXHP" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_NPC n SET NPC_HP = n.NPC_MAXHP
    WHERE n.MAP_SVR_GROUP = p_group AND n.NPC_NUMBER = p_number AND n.NPC_INDEX = p_index;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 0, 0, 0;
        RETURN;
    END IF;
    RETURN QUERY SELECT 1, n.NPC_HP, n.NPC_MAXHP FROM vyronline.VyrCastle_NPC n
    WHERE n.MAP_SVR_GROUP = p_group AND n.NPC_NUMBER = p_number AND n.NPC_INDEX = p_index;
END;
$$;

-- Upgrade types: 1 defence level, 2 recovery level, 3 maximum life.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqNpcUpgrade(p_group integer, p_number integer, p_index integer,
                                                         p_type integer, p_value integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_NPC n
    SET NPC_DF_LEVEL = CASE WHEN p_type = 1 THEN p_value ELSE n.NPC_DF_LEVEL END,
        NPC_RG_LEVEL = CASE WHEN p_type = 2 THEN p_value ELSE n.NPC_RG_LEVEL END,
        NPC_MAXHP = CASE WHEN p_type = 3 THEN p_value ELSE n.NPC_MAXHP END,
        NPC_HP = CASE WHEN p_type = 3 THEN p_value ELSE n.NPC_HP END
    WHERE n.MAP_SVR_GROUP = p_group AND n.NPC_NUMBER = p_number AND n.NPC_INDEX = p_index
      AND p_type BETWEEN 1 AND 3;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqNpcRemove(p_group integer, p_number integer, p_index integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.VyrCastle_NPC n
    WHERE n.MAP_SVR_GROUP = p_group AND n.NPC_NUMBER = p_number AND n.NPC_INDEX = p_index;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetCastleTaxInfo(p_group integer)
RETURNS TABLE ("MONEY" bigint, "TAX_RATE_CHAOS" integer, "TAX_RATE_STORE" integer, "TAX_HUNT_ZONE" integer)
LANGUAGE sql STABLE AS $$
    SELECT d.MONEY, d.TAX_RATE_CHAOS, d.TAX_RATE_STORE, d.TAX_HUNT_ZONE
    FROM vyronline.VyrCastle_DATA d WHERE d.MAP_SVR_GROUP = p_group;
$$;

-- Kinds 1 chaos-machine rate (0-3), 2 store rate (0-3), 3 hunt-zone tax (0-300000); 0 otherwise.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ModifyTaxRate(p_group integer, p_kind integer, p_rate integer)
RETURNS TABLE ("QueryResult" integer, "TaxKind" integer, "TaxRate" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT ((p_kind IN (1, 2) AND p_rate BETWEEN 0 AND 3) OR (p_kind = 3 AND p_rate BETWEEN 0 AND 300000)) THEN
        RETURN QUERY SELECT 0, p_kind, p_rate;
        RETURN;
    END IF;
    UPDATE vyronline.VyrCastle_DATA d
    SET TAX_RATE_CHAOS = CASE WHEN p_kind = 1 THEN p_rate ELSE d.TAX_RATE_CHAOS END,
        TAX_RATE_STORE = CASE WHEN p_kind = 2 THEN p_rate ELSE d.TAX_RATE_STORE END,
        TAX_HUNT_ZONE = CASE WHEN p_kind = 3 THEN p_rate ELSE d.TAX_HUNT_ZONE END
    WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END, p_kind, p_rate;
END;
$$;

-- A signed change of the treasury; a draw-out beyond what it holds is refused (0).
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ModifyMoney(p_group integer, p_amount integer)
RETURNS TABLE ("QueryResult" integer, "MONEY" bigint)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_DATA d SET MONEY = d.MONEY + p_amount
    WHERE d.MAP_SVR_GROUP = p_group AND d.MONEY + p_amount >= 0;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 0, coalesce((SELECT d.MONEY FROM vyronline.VyrCastle_DATA d
                                         WHERE d.MAP_SVR_GROUP = p_group), 0::bigint);
        RETURN;
    END IF;
    RETURN QUERY SELECT 1, d.MONEY FROM vyronline.VyrCastle_DATA d WHERE d.MAP_SVR_GROUP = p_group;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ModifyCastleSchedule(p_group integer, p_start timestamp, p_end timestamp)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_DATA d SET SIEGE_START_DATE = p_start::date, SIEGE_END_DATE = p_end::date
    WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetGuildMarkRegInfo(p_group integer, p_guild varchar)
RETURNS TABLE ("REG_MARKS" integer, "SEQ_NUM" integer, "IS_GIVEUP" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.REG_MARKS, r.SEQ_NUM, r.IS_GIVEUP FROM vyronline.VyrCastle_REG_SIEGE r
    WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ModifySiegeEnd(p_group integer, p_flag integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_DATA d SET SIEGE_ENDED = p_flag WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ModifyCastleOwnerInfo(p_group integer, p_flag integer, p_guild varchar)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_DATA d SET CASTLE_OCCUPY = p_flag, OWNER_GUILD = p_guild
    WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

-- Registration of an attacking guild: 1 registered; 2 registered already; 3 the castle owner;
-- 4 no such guild (the world server checks the guild master before asking).
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqRegAttackGuild(p_group integer, p_guild varchar)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM vyronline.Guild g WHERE g.G_Name = p_guild) THEN
        RETURN QUERY SELECT 4;
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.VyrCastle_DATA d
               WHERE d.MAP_SVR_GROUP = p_group AND d.CASTLE_OCCUPY = 1 AND d.OWNER_GUILD = p_guild) THEN
        RETURN QUERY SELECT 3;
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.VyrCastle_REG_SIEGE r
               WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild) THEN
        RETURN QUERY SELECT 2;
        RETURN;
    END IF;
    INSERT INTO vyronline.VyrCastle_REG_SIEGE (MAP_SVR_GROUP, REG_SIEGE_GUILD, SEQ_NUM)
    VALUES (p_group, p_guild, coalesce((SELECT max(r.SEQ_NUM) FROM vyronline.VyrCastle_REG_SIEGE r
                                        WHERE r.MAP_SVR_GROUP = p_group), 0) + 1);
    INSERT INTO vyronline.SiegeGuildList (G_Name) VALUES (p_guild) ON CONFLICT DO NOTHING;
    RETURN QUERY SELECT 1;
END;
$$;

-- A new cycle: the registrations, the guild list and the flags of the last siege are gone.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_ResetCastleSiege(p_group integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM vyronline.YX_CS_ResetRegSiegeInfo(p_group);
    PERFORM vyronline.YX_CS_ResetSiegeGuildInfo(p_group);
    UPDATE vyronline.VyrCastle_DATA d SET SIEGE_ENDED = 0 WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ReqRegGuildMark(p_group integer, p_guild varchar)
RETURNS TABLE ("QueryResult" integer, "REG_MARKS" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_marks integer;
BEGIN
    UPDATE vyronline.VyrCastle_REG_SIEGE r SET REG_MARKS = r.REG_MARKS + 1
    WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild AND r.IS_GIVEUP = 0
    RETURNING r.REG_MARKS INTO v_marks;
    IF v_marks IS NULL THEN
        RETURN QUERY SELECT 0, 0;
        RETURN;
    END IF;
    RETURN QUERY SELECT 1, v_marks;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ModifyGuildMarkReset(p_group integer, p_guild varchar)
RETURNS TABLE ("QueryResult" integer, "DEL_MARKS" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_marks integer;
BEGIN
    SELECT r.REG_MARKS INTO v_marks FROM vyronline.VyrCastle_REG_SIEGE r
    WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild;
    IF v_marks IS NULL THEN
        RETURN QUERY SELECT 0, 0;
        RETURN;
    END IF;
    UPDATE vyronline.VyrCastle_REG_SIEGE r SET REG_MARKS = 0
    WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild;
    RETURN QUERY SELECT 1, v_marks;
END;
$$;

-- A give-up takes the guild out of the registrations and hands back its marks (DEL_MARKS). Its result column is
-- spelt "QeuryResult", as the storage server reads it; an earlier form named it otherwise.
DROP FUNCTION IF EXISTS vyronline.YX_CS_ModifyGuildGiveUp(integer, varchar, integer);
CREATE FUNCTION vyronline.YX_CS_ModifyGuildGiveUp(p_group integer, p_guild varchar, p_flag integer)
RETURNS TABLE ("QeuryResult" integer, "DEL_MARKS" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_marks integer;
BEGIN
    SELECT r.REG_MARKS INTO v_marks FROM vyronline.VyrCastle_REG_SIEGE r
    WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild;
    IF v_marks IS NULL OR p_flag <> 1 THEN
        RETURN QUERY SELECT 0, 0;
        RETURN;
    END IF;
    DELETE FROM vyronline.VyrCastle_REG_SIEGE r WHERE r.MAP_SVR_GROUP = p_group AND r.REG_SIEGE_GUILD = p_guild;
    DELETE FROM vyronline.SiegeGuildList s WHERE s.G_Name = p_guild;
    RETURN QUERY SELECT 1, v_marks;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ResetCastleTaxInfo(p_group integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.VyrCastle_DATA d SET MONEY = 0, TAX_RATE_CHAOS = 0, TAX_RATE_STORE = 0, TAX_HUNT_ZONE = 0
    WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ResetSiegeGuildInfo(p_group integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.VyrCastle_SIEGE_GUILDLIST l WHERE l.MAP_SVR_GROUP = p_group;
    UPDATE vyronline.VyrCastle_DATA d SET SIEGE_GUILDLIST_SETTED = 0 WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_ResetRegSiegeInfo(p_group integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.SiegeGuildList s USING vyronline.VyrCastle_REG_SIEGE r
    WHERE r.MAP_SVR_GROUP = p_group AND s.G_Name = r.REG_SIEGE_GUILD;
    DELETE FROM vyronline.VyrCastle_REG_SIEGE r WHERE r.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetAllGuildMarkRegInfo(p_group integer)
RETURNS TABLE ("REG_SIEGE_GUILD" varchar, "REG_MARKS" integer, "IS_GIVEUP" integer, "SEQ_NUM" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.REG_SIEGE_GUILD, r.REG_MARKS, r.IS_GIVEUP, r.SEQ_NUM FROM vyronline.VyrCastle_REG_SIEGE r
    WHERE r.MAP_SVR_GROUP = p_group ORDER BY r.SEQ_NUM;
$$;

-- The registrations that still stand, with their guild's member count and its master's level.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetCalcRegGuildList(p_group integer)
RETURNS TABLE ("REG_SIEGE_GUILD" varchar, "REG_MARKS" integer, "GUILD_MEMBER" integer, "GM_LEVEL" integer,
               "SEQ_NUM" integer)
LANGUAGE sql STABLE AS $$
    SELECT r.REG_SIEGE_GUILD, r.REG_MARKS,
           (SELECT count(*)::integer FROM vyronline.GuildMember m WHERE m.G_Name = r.REG_SIEGE_GUILD),
           coalesce((SELECT c.cLevel FROM vyronline.Guild g JOIN vyronline.Character c ON c.Name = g.G_Master
                     WHERE g.G_Name = r.REG_SIEGE_GUILD), 0),
           r.SEQ_NUM
    FROM vyronline.VyrCastle_REG_SIEGE r
    WHERE r.MAP_SVR_GROUP = p_group AND r.IS_GIVEUP = 0 ORDER BY r.SEQ_NUM;
$$;

-- The guilds of the union whose master is the named guild (the guild itself included), or the guild alone.
CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetCsGuildUnionInfo(p_guild varchar)
RETURNS TABLE ("GUILD_NAME" varchar)
LANGUAGE sql STABLE AS $$
    SELECT g.G_Name FROM vyronline.Guild g
    WHERE g.G_Name = p_guild
       OR (g.G_Union <> 0 AND g.G_Union = (SELECT m.Number FROM vyronline.Guild m WHERE m.G_Name = p_guild)
           AND g.G_Name <> p_guild);
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_SetSiegeGuildInfo(p_group integer, p_guild varchar, p_id integer,
                                                             p_involved integer, p_score integer)
RETURNS TABLE ("QueryResult" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.VyrCastle_SIEGE_GUILDLIST AS l VALUES (p_group, p_guild, p_id, p_involved, p_score)
    ON CONFLICT (MAP_SVR_GROUP, GUILD_NAME) DO UPDATE
        SET GUILD_ID = EXCLUDED.GUILD_ID, GUILD_INVOLVED = EXCLUDED.GUILD_INVOLVED, GUILD_SCORE = EXCLUDED.GUILD_SCORE;
    UPDATE vyronline.VyrCastle_DATA d SET SIEGE_GUILDLIST_SETTED = 1 WHERE d.MAP_SVR_GROUP = p_group;
    RETURN QUERY SELECT 1;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CS_GetSiegeGuildInfo(p_group integer)
RETURNS TABLE ("GUILD_NAME" varchar, "GUILD_ID" integer, "GUILD_INVOLVED" integer, "GUILD_SCORE" integer)
LANGUAGE sql STABLE AS $$
    SELECT l.GUILD_NAME, l.GUILD_ID, l.GUILD_INVOLVED, l.GUILD_SCORE FROM vyronline.VyrCastle_SIEGE_GUILDLIST l
    WHERE l.MAP_SVR_GROUP = p_group ORDER BY l.GUILD_ID, l.GUILD_NAME;
$$;
