-- Counters of older events per account. Event chips live in the main database; stones, lucky coins,
-- anniversary serials, offline gifts and santa visits in the event database (schema vyrevent).
-- A row made with only its account counts from 0; Check_Code 0 reports the counter, 2 marks it reset
-- (exchanged), after which it is reported and taken as 0.

CREATE TABLE IF NOT EXISTS vyronline.T_VYR2003_EVENT (
    AccountID varchar(10) PRIMARY KEY,
    EventChips integer NOT NULL DEFAULT 0,
    Check_Code integer NOT NULL DEFAULT 0,
    VyrttoNumber integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyrevent.T_BLOOD_CASTLE (
    AccountID varchar(10) PRIMARY KEY,
    StoneCount integer NOT NULL DEFAULT 0,
    Check_Code integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyrevent.T_LuckyCoin (
    AccountID varchar(10) PRIMARY KEY,
    LuckyCoin integer NOT NULL DEFAULT 0
);

-- Anniversary coupon serials issued by the operator (three parts of up to five characters), each of a
-- section, registered once.
CREATE TABLE IF NOT EXISTS vyrevent.T_SerialBank (
    Part1 varchar(5) NOT NULL,
    Part2 varchar(5) NOT NULL,
    Part3 varchar(5) NOT NULL,
    Section integer NOT NULL,
    AccountID varchar(10),
    UserGUID integer,
    RegisterDate timestamp,
    PRIMARY KEY (Part1, Part2, Part3)
);

-- RegResult 0 registered, 1 the account registered a serial of that section before, 2 the serial was
-- registered already, 3 no such serial (section 0 then).
CREATE OR REPLACE FUNCTION vyrevent.SP_REG_SERIAL(p_account varchar, p_guid integer, p_part1 varchar,
                                                 p_part2 varchar, p_part3 varchar)
RETURNS TABLE ("RegResult" integer, "F_Register_Section" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_serial vyrevent.T_SerialBank%ROWTYPE;
BEGIN
    SELECT * INTO v_serial FROM vyrevent.T_SerialBank b
    WHERE b.Part1 = p_part1 AND b.Part2 = p_part2 AND b.Part3 = p_part3 FOR UPDATE;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 3, 0;
    ELSIF v_serial.AccountID IS NOT NULL THEN
        RETURN QUERY SELECT 2, v_serial.Section;
    ELSIF EXISTS (SELECT 1 FROM vyrevent.T_SerialBank b WHERE b.AccountID = p_account AND b.Section = v_serial.Section)
    THEN
        RETURN QUERY SELECT 1, v_serial.Section;
    ELSE
        UPDATE vyrevent.T_SerialBank b SET AccountID = p_account, UserGUID = p_guid, RegisterDate = LOCALTIMESTAMP
        WHERE b.Part1 = p_part1 AND b.Part2 = p_part2 AND b.Part3 = p_part3;
        RETURN QUERY SELECT 0, v_serial.Section;
    END IF;
END;
$$;

-- Gifts the operator set aside for characters that played an event while offline, by kind (CC, DL,
-- HT); a gift is handed out once.
CREATE TABLE IF NOT EXISTS vyrevent.T_OfflineGift (
    id bigserial PRIMARY KEY,
    Kind varchar(2) NOT NULL,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    ServerGroup integer NOT NULL,
    GiftName varchar(100) NOT NULL,
    GivenDate timestamp
);

-- ResultCode 1 and the gift's name when one was waiting, else 0 and an empty name.
CREATE OR REPLACE FUNCTION vyrevent.TakeOfflineGift(p_kind varchar, p_account varchar, p_name varchar,
                                                   p_group integer)
RETURNS TABLE ("ResultCode" integer, "GiftName" varchar)
LANGUAGE plpgsql AS $$
DECLARE
    gift_id bigint;
    gift_name varchar;
BEGIN
    SELECT g.id, g.GiftName INTO gift_id, gift_name FROM vyrevent.T_OfflineGift g
    WHERE g.Kind = p_kind AND g.AccountID = p_account AND g.Name = p_name AND g.ServerGroup = p_group
      AND g.GivenDate IS NULL
    ORDER BY g.id LIMIT 1 FOR UPDATE;
    IF gift_id IS NULL THEN
        RETURN QUERY SELECT 0, ''::varchar;
    ELSE
        UPDATE vyrevent.T_OfflineGift g SET GivenDate = LOCALTIMESTAMP WHERE g.id = gift_id;
        RETURN QUERY SELECT 1, gift_name;
    END IF;
END;
$$;

CREATE OR REPLACE FUNCTION vyrevent.SP_REG_CC_OFFLINE_GIFT(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("ResultCode" integer, "GiftName" varchar)
LANGUAGE sql AS $$
    SELECT * FROM vyrevent.TakeOfflineGift('CC', p_account, p_name, p_group);
$$;

CREATE OR REPLACE FUNCTION vyrevent.SP_REG_DL_OFFLINE_GIFT(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("ResultCode" integer, "GiftName" varchar)
LANGUAGE sql AS $$
    SELECT * FROM vyrevent.TakeOfflineGift('DL', p_account, p_name, p_group);
$$;

CREATE OR REPLACE FUNCTION vyrevent.SP_REG_HT_OFFLINE_GIFT(p_account varchar, p_name varchar, p_group integer)
RETURNS TABLE ("ResultCode" integer, "GiftName" varchar)
LANGUAGE sql AS $$
    SELECT * FROM vyrevent.TakeOfflineGift('HT', p_account, p_name, p_group);
$$;

-- Santa's visits: one a day per account.
CREATE TABLE IF NOT EXISTS vyrevent.T_SantaVisit (
    AccountID varchar(10) PRIMARY KEY,
    VisitCount integer NOT NULL DEFAULT 0,
    LastVisit date,
    ServerCode integer
);

-- Result 0: a visit is possible today; 1: the account visited today.
CREATE OR REPLACE FUNCTION vyrevent.SP_SANTA_CHECK(p_account varchar)
RETURNS TABLE ("Result" integer, "VisitCount" integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN v.LastVisit = CURRENT_DATE THEN 1 ELSE 0 END, coalesce(v.VisitCount, 0)
    FROM (SELECT 1) one LEFT JOIN vyrevent.T_SantaVisit v ON v.AccountID = p_account;
$$;

-- Result 0: the visit is counted and its gift given; 1: the account visited today already.
CREATE OR REPLACE FUNCTION vyrevent.SP_SANTA_GIFT(p_account varchar, p_server_code integer)
RETURNS TABLE ("Result" integer, "VisitCount" integer)
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM vyrevent.T_SantaVisit v WHERE v.AccountID = p_account AND v.LastVisit = CURRENT_DATE)
    THEN
        RETURN QUERY SELECT 1, v.VisitCount FROM vyrevent.T_SantaVisit v WHERE v.AccountID = p_account;
        RETURN;
    END IF;
    INSERT INTO vyrevent.T_SantaVisit AS v (AccountID, VisitCount, LastVisit, ServerCode)
    VALUES (p_account, 1, CURRENT_DATE, p_server_code)
    ON CONFLICT (AccountID) DO UPDATE SET VisitCount = v.VisitCount + 1, LastVisit = CURRENT_DATE,
                                          ServerCode = EXCLUDED.ServerCode;
    RETURN QUERY SELECT 0, v.VisitCount FROM vyrevent.T_SantaVisit v WHERE v.AccountID = p_account;
END;
$$;
