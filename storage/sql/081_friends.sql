-- Friends and friend mail of the extended service (main game database): a GUID per character,
-- its friend list, the friend requests waiting for an answer, and the letters kept under the
-- recipient's GUID. MemoTotal is the last letter number given; numbers start above 10, since the
-- writing procedure's results of 10 and below are refusals.

CREATE TABLE IF NOT EXISTS vyronline.T_FriendMain (
    GUID serial PRIMARY KEY,
    Name varchar(10) NOT NULL UNIQUE,
    MemoTotal integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.T_FriendList (
    GUID integer NOT NULL,
    FriendGuid integer NOT NULL,
    FriendName varchar(10) NOT NULL,
    Del smallint NOT NULL DEFAULT 0,
    Position serial,
    PRIMARY KEY (GUID, FriendName)
);

CREATE TABLE IF NOT EXISTS vyronline.T_WaitFriend (
    GUID integer NOT NULL,
    FriendGuid integer NOT NULL,
    FriendName varchar(10) NOT NULL,
    Position serial,
    PRIMARY KEY (GUID, FriendName)
);

CREATE TABLE IF NOT EXISTS vyronline.T_FriendMail (
    MemoIndex integer NOT NULL,
    GUID integer NOT NULL,
    FriendName varchar(10) NOT NULL,
    wDate varchar(30) NOT NULL,
    Subject varchar(32),
    bRead smallint DEFAULT 0,
    Dir smallint,
    Act smallint,
    Photo bytea,
    Memo bytea,
    PRIMARY KEY (GUID, MemoIndex)
);

-- The GUID of a character's name; NULL when it has none.
CREATE OR REPLACE FUNCTION vyronline.friend_guid(p_name varchar) RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT GUID FROM vyronline.T_FriendMain WHERE Name = p_name
$$;

-- A character's letters at most; a letter to a full box is refused (5).
CREATE OR REPLACE FUNCTION vyronline.friend_mail_limit() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 50 $$;

CREATE OR REPLACE FUNCTION vyronline.YX_UserGuidCreate(p_name varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vyronline.T_FriendMain (Name) VALUES (p_name) ON CONFLICT (Name) DO NOTHING;
    RETURN QUERY SELECT 1;
END;
$$;

-- 0 stored (the friend waits with the request, the asker's list holds the friend); 8 the friend
-- had asked the asker already (the asker's list holds the friend); 2 the asker has no GUID; 3 the
-- friend has none; 4 the friend is in the asker's list; 5 the same request waits already; 6 the
-- friend's level is below 6.
CREATE OR REPLACE FUNCTION vyronline.YX_WaitFriendAdd(p_name varchar, p_friend varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_me integer;
    v_friend integer;
    v_result integer := 0;
BEGIN
    v_me := vyronline.friend_guid(p_name);
    v_friend := vyronline.friend_guid(p_friend);
    IF v_me IS NULL THEN
        RETURN QUERY SELECT 2; RETURN;
    END IF;
    IF v_friend IS NULL THEN
        RETURN QUERY SELECT 3; RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.T_FriendList l WHERE l.GUID = v_me AND l.FriendName = p_friend) THEN
        RETURN QUERY SELECT 4; RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.T_WaitFriend w WHERE w.GUID = v_friend AND w.FriendName = p_name) THEN
        RETURN QUERY SELECT 5; RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.Character c WHERE c.Name = p_friend AND c.cLevel < 6) THEN
        RETURN QUERY SELECT 6; RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM vyronline.T_WaitFriend w WHERE w.GUID = v_me AND w.FriendName = p_friend) THEN
        v_result := 8;
    ELSE
        INSERT INTO vyronline.T_WaitFriend (GUID, FriendGuid, FriendName) VALUES (v_friend, v_me, p_name);
    END IF;
    INSERT INTO vyronline.T_FriendList (GUID, FriendGuid, FriendName) VALUES (v_me, v_friend, p_friend);
    RETURN QUERY SELECT v_result;
END;
$$;

-- 1: the asker is in the accepter's list and the request is answered; 0 a GUID is missing.
CREATE OR REPLACE FUNCTION vyronline.YX_FriendAdd(p_name varchar, p_asker varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_me integer;
    v_asker integer;
BEGIN
    v_me := vyronline.friend_guid(p_name);
    v_asker := vyronline.friend_guid(p_asker);
    IF v_me IS NULL OR v_asker IS NULL THEN
        RETURN QUERY SELECT 0; RETURN;
    END IF;
    INSERT INTO vyronline.T_FriendList (GUID, FriendGuid, FriendName) VALUES (v_me, v_asker, p_asker)
    ON CONFLICT (GUID, FriendName) DO NOTHING;
    DELETE FROM vyronline.T_WaitFriend w WHERE w.GUID = v_me AND w.FriendName = p_asker;
    RETURN QUERY SELECT 1;
END;
$$;

-- 0: the request of the asker no longer waits for the accepter.
CREATE OR REPLACE FUNCTION vyronline.YX_WaitFriendDel(p_name varchar, p_asker varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.T_WaitFriend w
    WHERE w.GUID = vyronline.friend_guid(p_name) AND w.FriendName = p_asker;
    RETURN QUERY SELECT 0;
END;
$$;

-- 1 removed from the owner's list; 2 the friend was not in it.
CREATE OR REPLACE FUNCTION vyronline.YX_FriendDel(p_name varchar, p_friend varchar)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.T_FriendList l
    WHERE l.GUID = vyronline.friend_guid(p_name) AND l.FriendName = p_friend;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 2 END;
END;
$$;

-- The new letter's number (above 10) and the recipient's GUID; or a refusal with GUID -1:
-- 2 the recipient has no GUID; 5 the recipient's box is full.
CREATE OR REPLACE FUNCTION vyronline.YX_WriteMail(p_name varchar, p_to varchar, p_subject varchar, p_dir integer,
                                                  p_act integer)
RETURNS TABLE ("MemoIndex" integer, "GUID" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_to integer;
    v_index integer;
BEGIN
    SELECT GUID INTO v_to FROM vyronline.T_FriendMain WHERE Name = p_to FOR UPDATE;
    IF v_to IS NULL THEN
        RETURN QUERY SELECT 2, -1; RETURN;
    END IF;
    IF (SELECT count(*) FROM vyronline.T_FriendMail m WHERE m.GUID = v_to) >= vyronline.friend_mail_limit() THEN
        RETURN QUERY SELECT 5, -1; RETURN;
    END IF;
    UPDATE vyronline.T_FriendMain SET MemoTotal = greatest(MemoTotal, 10) + 1 WHERE GUID = v_to
    RETURNING MemoTotal INTO v_index;
    INSERT INTO vyronline.T_FriendMail (MemoIndex, GUID, FriendName, wDate, Subject, bRead, Dir, Act)
    VALUES (v_index, v_to, p_name, to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS'), p_subject, 0, p_dir, p_act);
    RETURN QUERY SELECT v_index, v_to;
END;
$$;

-- 1 deleted; 0 the character has no such letter.
CREATE OR REPLACE FUNCTION vyronline.YX_DelMail(p_name varchar, p_index integer)
RETURNS TABLE ("Result" integer)
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.T_FriendMail m
    WHERE m.GUID = vyronline.friend_guid(p_name) AND m.MemoIndex = p_index;
    RETURN QUERY SELECT CASE WHEN FOUND THEN 1 ELSE 0 END;
END;
$$;
