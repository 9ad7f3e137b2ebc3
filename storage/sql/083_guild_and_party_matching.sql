-- Guild matching and party matching of the extended service (main game database): the guilds that
-- look for members and the applications of guildless characters; the parties listed for matching
-- and the applications to them. Pages are counted from 1 (page 0 reads the first page too); lists
-- come in the order of their entries.

CREATE TABLE IF NOT EXISTS vyronline.GuildMatchingList (
    identNo serial PRIMARY KEY,
    GuildNum integer NOT NULL UNIQUE,
    GuildName varchar(8) NOT NULL,
    GuildMasterName varchar(10) NOT NULL,
    GuildMasterLevel integer NOT NULL DEFAULT 0,
    GuildMasterClass integer NOT NULL DEFAULT 0,
    GuildMemberCnt integer NOT NULL DEFAULT 0,
    Memo varchar(40) NOT NULL DEFAULT '',
    InterestType integer NOT NULL DEFAULT 0,
    LevelRange integer NOT NULL DEFAULT 0,
    ClassType integer NOT NULL DEFAULT 0,
    GensType integer NOT NULL DEFAULT 0
);

-- One application per character: State 0 waiting, 1 accepted, 2 rejected.
CREATE TABLE IF NOT EXISTS vyronline.GuildMatchingWaitList (
    ApplicantName varchar(10) PRIMARY KEY,
    GuildNum integer NOT NULL,
    ApplicantClass integer NOT NULL DEFAULT 0,
    ApplicantLevel integer NOT NULL DEFAULT 0,
    Extra integer NOT NULL DEFAULT 0,
    State smallint NOT NULL DEFAULT 0,
    Seq serial
);
CREATE INDEX IF NOT EXISTS guildmatchingwaitlist_guild ON vyronline.GuildMatchingWaitList (GuildNum, Seq);

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingList(p_page integer, p_size integer)
RETURNS SETOF vyronline.GuildMatchingList
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.GuildMatchingList ORDER BY identNo
    LIMIT greatest(p_size, 0) OFFSET (greatest(p_page, 1) - 1) * greatest(p_size, 0);
$$;

-- The keyword is a plain text searched in the guild name and the memo, without regard to case.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingListKeyword(p_page integer, p_size integer,
                                                                       p_keyword varchar)
RETURNS SETOF vyronline.GuildMatchingList
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.GuildMatchingList
    WHERE strpos(lower(GuildName), lower(p_keyword)) > 0 OR strpos(lower(Memo), lower(p_keyword)) > 0
    ORDER BY identNo
    LIMIT greatest(p_size, 0) OFFSET (greatest(p_page, 1) - 1) * greatest(p_size, 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingListCount()
RETURNS TABLE ("Count" integer)
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM vyronline.GuildMatchingList;
$$;

-- A guild listed again keeps its key and takes the new values.
CREATE OR REPLACE FUNCTION vyronline.Zolt_InsertGuildMatchingList(p_guild varchar, p_master varchar,
                                                                   p_number integer, p_level integer,
                                                                   p_class integer, p_members integer,
                                                                   p_memo varchar, p_interest integer,
                                                                   p_range integer, p_classtype integer,
                                                                   p_gens integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.GuildMatchingList AS l (GuildNum, GuildName, GuildMasterName, GuildMasterLevel,
                                                  GuildMasterClass, GuildMemberCnt, Memo, InterestType,
                                                  LevelRange, ClassType, GensType)
    VALUES (p_number, p_guild, p_master, p_level, p_class, p_members, p_memo, p_interest, p_range, p_classtype,
            p_gens)
    ON CONFLICT (GuildNum) DO UPDATE
    SET GuildName = EXCLUDED.GuildName, GuildMasterName = EXCLUDED.GuildMasterName,
        GuildMasterLevel = EXCLUDED.GuildMasterLevel, GuildMasterClass = EXCLUDED.GuildMasterClass,
        GuildMemberCnt = EXCLUDED.GuildMemberCnt, Memo = EXCLUDED.Memo, InterestType = EXCLUDED.InterestType,
        LevelRange = EXCLUDED.LevelRange, ClassType = EXCLUDED.ClassType, GensType = EXCLUDED.GensType;
$$;

-- The listing goes; its waiting applications stay for the notices of the removal and no longer
-- count as applications (Zolt_GetGuildMatchingWaitState).
CREATE OR REPLACE FUNCTION vyronline.Zolt_DeleteGuildMatchingData(p_number integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.GuildMatchingList WHERE GuildNum = p_number;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetWaitGuildMatching(p_number integer, p_state integer)
RETURNS TABLE ("ApplicantName" varchar, "ApplicantClass" integer, "ApplicantLevel" integer)
LANGUAGE sql STABLE AS $$
    SELECT w.ApplicantName, w.ApplicantClass, w.ApplicantLevel FROM vyronline.GuildMatchingWaitList w
    WHERE w.GuildNum = p_number AND w.State = p_state ORDER BY w.Seq;
$$;

-- A decided application, or one waiting for a guild that is still listed.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingWaitState(p_name varchar, p_extra integer)
RETURNS TABLE ("State" integer)
LANGUAGE sql STABLE AS $$
    SELECT w.State::integer FROM vyronline.GuildMatchingWaitList w
    WHERE w.ApplicantName = p_name
      AND (w.State <> 0 OR EXISTS (SELECT 1 FROM vyronline.GuildMatchingList l WHERE l.GuildNum = w.GuildNum));
$$;

-- A new application replaces one that no longer counts.
CREATE OR REPLACE FUNCTION vyronline.Zolt_InsertGuildMatchingWaitList(p_number integer, p_name varchar,
                                                                       p_class integer, p_level integer,
                                                                       p_extra integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.GuildMatchingWaitList AS w (ApplicantName, GuildNum, ApplicantClass, ApplicantLevel,
                                                      Extra, State)
    VALUES (p_name, p_number, p_class, p_level, p_extra, 0)
    ON CONFLICT (ApplicantName) DO UPDATE
    SET GuildNum = EXCLUDED.GuildNum, ApplicantClass = EXCLUDED.ApplicantClass,
        ApplicantLevel = EXCLUDED.ApplicantLevel, Extra = EXCLUDED.Extra, State = 0,
        Seq = nextval(pg_get_serial_sequence('vyronline.guildmatchingwaitlist', 'seq'));
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DelGuildMatchingWaitState(p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.GuildMatchingWaitList WHERE ApplicantName = p_name;
$$;

-- 0 stored; 1 no application of that name.
CREATE OR REPLACE FUNCTION vyronline.Zolt_SetGuildMatchingWaitState(p_name varchar, p_state integer)
RETURNS TABLE ("result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE vyronline.GuildMatchingWaitList SET State = p_state WHERE ApplicantName = p_name;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 0 ELSE 1 END;
END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingWaitStateList(p_name varchar)
RETURNS TABLE ("GuildName" varchar, "GuildMasterName" varchar)
LANGUAGE sql STABLE AS $$
    SELECT g.G_Name, g.G_Master FROM vyronline.GuildMatchingWaitList w
    JOIN vyronline.Guild g ON g.Number = w.GuildNum
    WHERE w.ApplicantName = p_name;
$$;

-- A decided application is told once, on the character's entry: it goes as it is read.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingAcceptNRejectInfo(p_name varchar)
RETURNS TABLE ("State" integer)
LANGUAGE sql AS $$
    DELETE FROM vyronline.GuildMatchingWaitList w WHERE w.ApplicantName = p_name AND w.State IN (1, 2)
    RETURNING w.State::integer;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_IsApplicantListGuildMatching(p_number integer)
RETURNS TABLE ("result" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM vyronline.GuildMatchingWaitList w
                             WHERE w.GuildNum = p_number AND w.State = 0) THEN 1 ELSE 0 END;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetGuildMatchingRegCheck(p_number integer)
RETURNS TABLE ("count" integer)
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM vyronline.GuildMatchingList WHERE GuildNum = p_number;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_UpdateGuildMatchingMemberCount(p_guild varchar, p_count integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.GuildMatchingList SET GuildMemberCnt = p_count WHERE GuildName = p_guild;
$$;

-- Party matching: one listing per leader; AcceptType 1 takes applicants without the leader's
-- decision; WantedClass holds the wanted classes as bits (0: any class); LeaderChannel is the
-- leader's server code plus 1.
CREATE TABLE IF NOT EXISTS vyronline.PartyMatchingList (
    PartyLeaderName varchar(10) PRIMARY KEY,
    Title varchar(40) NOT NULL DEFAULT '',
    PassWord varchar(4) NOT NULL DEFAULT '',
    MinLevel integer NOT NULL DEFAULT 0,
    MaxLevel integer NOT NULL DEFAULT 0,
    HuntingGround integer NOT NULL DEFAULT 0,
    WantedClass integer NOT NULL DEFAULT 0,
    CurMemberCount integer NOT NULL DEFAULT 1,
    AcceptType integer NOT NULL DEFAULT 0,
    UsePassWord integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo1 integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo2 integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo3 integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo4 integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo5 integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo6 integer NOT NULL DEFAULT 0,
    WantedClassDetailInfo7 integer NOT NULL DEFAULT 0,
    LeaderChannel integer NOT NULL DEFAULT 0,
    GensType integer NOT NULL DEFAULT 0,
    LeaderLevel integer NOT NULL DEFAULT 0,
    LeaderClass integer NOT NULL DEFAULT 0,
    Seq serial
);

-- One application per character.
CREATE TABLE IF NOT EXISTS vyronline.PartyMatchingWaitList (
    MemberName varchar(10) PRIMARY KEY,
    LeaderName varchar(10) NOT NULL,
    Class integer NOT NULL DEFAULT 0,
    MemberLevel integer NOT NULL DEFAULT 0,
    Value integer NOT NULL DEFAULT 0,
    Seq serial
);
CREATE INDEX IF NOT EXISTS partymatchingwaitlist_leader ON vyronline.PartyMatchingWaitList (LeaderName, Seq);

-- A leader listed again keeps his place in the list and takes the new values.
CREATE OR REPLACE FUNCTION vyronline.Zolt_InsertPartyMatchingList(
    p_leader varchar, p_title varchar, p_password varchar, p_min integer, p_max integer, p_ground integer,
    p_wanted integer, p_members integer, p_accept integer, p_usepassword integer, p_d1 integer, p_d2 integer,
    p_d3 integer, p_d4 integer, p_d5 integer, p_d6 integer, p_d7 integer, p_channel integer, p_gens integer,
    p_level integer, p_class integer)
RETURNS TABLE ("Result" integer)
LANGUAGE sql AS $$
    INSERT INTO vyronline.PartyMatchingList AS l (PartyLeaderName, Title, PassWord, MinLevel, MaxLevel,
        HuntingGround, WantedClass, CurMemberCount, AcceptType, UsePassWord, WantedClassDetailInfo1,
        WantedClassDetailInfo2, WantedClassDetailInfo3, WantedClassDetailInfo4, WantedClassDetailInfo5,
        WantedClassDetailInfo6, WantedClassDetailInfo7, LeaderChannel, GensType, LeaderLevel, LeaderClass)
    VALUES (p_leader, p_title, p_password, p_min, p_max, p_ground, p_wanted, p_members, p_accept, p_usepassword,
            p_d1, p_d2, p_d3, p_d4, p_d5, p_d6, p_d7, p_channel, p_gens, p_level, p_class)
    ON CONFLICT (PartyLeaderName) DO UPDATE
    SET Title = EXCLUDED.Title, PassWord = EXCLUDED.PassWord, MinLevel = EXCLUDED.MinLevel,
        MaxLevel = EXCLUDED.MaxLevel, HuntingGround = EXCLUDED.HuntingGround, WantedClass = EXCLUDED.WantedClass,
        CurMemberCount = EXCLUDED.CurMemberCount, AcceptType = EXCLUDED.AcceptType,
        UsePassWord = EXCLUDED.UsePassWord, WantedClassDetailInfo1 = EXCLUDED.WantedClassDetailInfo1,
        WantedClassDetailInfo2 = EXCLUDED.WantedClassDetailInfo2,
        WantedClassDetailInfo3 = EXCLUDED.WantedClassDetailInfo3,
        WantedClassDetailInfo4 = EXCLUDED.WantedClassDetailInfo4,
        WantedClassDetailInfo5 = EXCLUDED.WantedClassDetailInfo5,
        WantedClassDetailInfo6 = EXCLUDED.WantedClassDetailInfo6,
        WantedClassDetailInfo7 = EXCLUDED.WantedClassDetailInfo7, LeaderChannel = EXCLUDED.LeaderChannel,
        GensType = EXCLUDED.GensType, LeaderLevel = EXCLUDED.LeaderLevel, LeaderClass = EXCLUDED.LeaderClass
    RETURNING 1;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingList(p_page integer, p_size integer)
RETURNS SETOF vyronline.PartyMatchingList
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.PartyMatchingList ORDER BY Seq
    LIMIT greatest(p_size, 0) OFFSET (greatest(p_page, 1) - 1) * greatest(p_size, 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingListKeyword(p_page integer, p_size integer,
                                                                       p_keyword varchar)
RETURNS SETOF vyronline.PartyMatchingList
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.PartyMatchingList
    WHERE strpos(lower(Title), lower(p_keyword)) > 0 OR strpos(lower(PartyLeaderName), lower(p_keyword)) > 0
    ORDER BY Seq
    LIMIT greatest(p_size, 0) OFFSET (greatest(p_page, 1) - 1) * greatest(p_size, 0);
$$;

-- A party the asker may join: not full, his level within its range (a maximum of 0 has no limit),
-- his class among the wanted ones and his faction that of the party (a party of faction 0 takes any).
CREATE OR REPLACE FUNCTION vyronline.Zolt_PartyMatchingJoinable(l vyronline.PartyMatchingList, p_level integer,
                                                               p_class integer, p_gens integer)
RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT l.CurMemberCount < 5 AND p_level >= l.MinLevel AND (l.MaxLevel = 0 OR p_level <= l.MaxLevel)
       AND (l.WantedClass = 0 OR (l.WantedClass & p_class) <> 0) AND (l.GensType = 0 OR l.GensType = p_gens);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingListJoinAble(p_level integer, p_class integer,
                                                                        p_gens integer, p_page integer,
                                                                        p_size integer)
RETURNS SETOF vyronline.PartyMatchingList
LANGUAGE sql STABLE AS $$
    SELECT * FROM vyronline.PartyMatchingList l
    WHERE vyronline.Zolt_PartyMatchingJoinable(l, p_level, p_class, p_gens)
    ORDER BY l.Seq
    LIMIT greatest(p_size, 0) OFFSET (greatest(p_page, 1) - 1) * greatest(p_size, 0);
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingListCount()
RETURNS TABLE ("Count" integer)
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM vyronline.PartyMatchingList;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingListJoinAbleTotalCount(p_level integer,
                                                                                  p_class integer,
                                                                                  p_gens integer)
RETURNS TABLE ("Count" integer)
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM vyronline.PartyMatchingList l
    WHERE vyronline.Zolt_PartyMatchingJoinable(l, p_level, p_class, p_gens);
$$;

-- The first joinable party that takes applicants without a password.
CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingRandom(p_level integer, p_class integer,
                                                                  p_gens integer)
RETURNS TABLE ("PartyLeaderName" varchar)
LANGUAGE sql STABLE AS $$
    SELECT l.PartyLeaderName FROM vyronline.PartyMatchingList l
    WHERE vyronline.Zolt_PartyMatchingJoinable(l, p_level, p_class, p_gens) AND l.UsePassWord = 0
    ORDER BY l.Seq LIMIT 1;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingPassWordInfo(p_leader varchar)
RETURNS TABLE ("PassWord" varchar, "UsePassWord" integer, "AcceptType" integer)
LANGUAGE sql STABLE AS $$
    SELECT l.PassWord, l.UsePassWord, l.AcceptType FROM vyronline.PartyMatchingList l
    WHERE l.PartyLeaderName = p_leader;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingWaitList(p_member varchar)
RETURNS TABLE ("LeaderName" varchar, "MemberName" varchar, "Class" integer, "MemberLevel" integer)
LANGUAGE sql STABLE AS $$
    SELECT w.LeaderName, w.MemberName, w.Class, w.MemberLevel FROM vyronline.PartyMatchingWaitList w
    WHERE w.MemberName = p_member;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_GetPartyMatchingWaitListForLeader(p_leader varchar)
RETURNS TABLE ("MemberName" varchar, "Class" integer, "MemberLevel" integer, "LeaderName" varchar)
LANGUAGE sql STABLE AS $$
    SELECT w.MemberName, w.Class, w.MemberLevel, w.LeaderName FROM vyronline.PartyMatchingWaitList w
    WHERE w.LeaderName = p_leader ORDER BY w.Seq;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_InsertWaitPartyMatching(p_leader varchar, p_member varchar,
                                                                   p_class integer, p_level integer,
                                                                   p_value integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.PartyMatchingWaitList AS w (MemberName, LeaderName, Class, MemberLevel, Value)
    VALUES (p_member, p_leader, p_class, p_level, p_value)
    ON CONFLICT (MemberName) DO UPDATE
    SET LeaderName = EXCLUDED.LeaderName, Class = EXCLUDED.Class, MemberLevel = EXCLUDED.MemberLevel,
        Value = EXCLUDED.Value;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DeleteWaitPartyMatchingList(p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.PartyMatchingWaitList WHERE MemberName = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_DeletePartyMatchingList(p_leader varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.PartyMatchingList WHERE PartyLeaderName = p_leader;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_UpdatePartyMatchingMemberCount(p_leader varchar, p_count integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.PartyMatchingList SET CurMemberCount = p_count WHERE PartyLeaderName = p_leader;
$$;

-- At the service's start: the parties in memory are gone, so are their listings and applications.
CREATE OR REPLACE FUNCTION vyronline.Zolt_DeleteAllPartyMatchingList()
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.PartyMatchingWaitList;
    DELETE FROM vyronline.PartyMatchingList;
$$;
