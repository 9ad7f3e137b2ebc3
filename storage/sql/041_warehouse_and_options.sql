-- The account's warehouse (240 stored items of 32 bytes in Items), its other numbered warehouses,
-- the counters of two game-master commands, the helper and SNS data, and the daily statements.

CREATE TABLE IF NOT EXISTS vyronline.warehouse (
    AccountID varchar(10) PRIMARY KEY,
    Money integer NOT NULL DEFAULT 0,
    pw integer NOT NULL DEFAULT 0,
    Items bytea,
    EndUseDate timestamp,
    WHNumber integer NOT NULL DEFAULT 0
);

-- The warehouses of an account not selected at the moment.
CREATE TABLE IF NOT EXISTS vyronline.WarehouseStore (
    AccountID varchar(10) NOT NULL,
    Number integer NOT NULL,
    Money integer NOT NULL DEFAULT 0,
    Items bytea,
    PRIMARY KEY (AccountID, Number)
);

CREATE TABLE IF NOT EXISTS vyronline.GiftSystem (
    AccountID varchar(10) PRIMARY KEY,
    UseCount integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.ChangeClass (
    Name varchar(10) PRIMARY KEY,
    UseCount integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.HelperData (
    Name varchar(10) PRIMARY KEY,
    Data bytea
);

CREATE TABLE IF NOT EXISTS vyronline.SNSData (
    Name varchar(10) PRIMARY KEY,
    Data bytea
);

-- Santa visits of the event database; the daily statement 4 resets them.
CREATE TABLE IF NOT EXISTS vyrevent.T_SantaEvent (
    AccountID varchar(10) PRIMARY KEY,
    VisitCount integer NOT NULL DEFAULT 0
);

-- Selects warehouse p_number of the account: the current one is put aside, the chosen one (empty
-- the first time) takes its place. The password stays with the account.
CREATE OR REPLACE FUNCTION vyronline.WarehouseChange(p_number integer, p_account varchar)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    cur integer;
    m integer;
    it bytea;
BEGIN
    SELECT w.WHNumber INTO cur FROM vyronline.warehouse w WHERE w.AccountID = p_account FOR UPDATE;
    IF NOT FOUND OR cur = p_number THEN
        RETURN;
    END IF;
    INSERT INTO vyronline.WarehouseStore AS s (AccountID, Number, Money, Items)
    SELECT w.AccountID, cur, w.Money, w.Items FROM vyronline.warehouse w WHERE w.AccountID = p_account
    ON CONFLICT (AccountID, Number) DO UPDATE SET Money = EXCLUDED.Money, Items = EXCLUDED.Items;
    SELECT s.Money, s.Items INTO m, it FROM vyronline.WarehouseStore s
    WHERE s.AccountID = p_account AND s.Number = p_number;
    IF NOT FOUND THEN
        m := 0;
        it := NULL;
    END IF;
    UPDATE vyronline.warehouse w SET Money = m, Items = it, WHNumber = p_number WHERE w.AccountID = p_account;
END;
$$;

-- The operator's daily maintenance; the storage server calls it with statement number 0.
CREATE OR REPLACE FUNCTION vyronline.YX_AutoQueryManager()
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM vyronline.T_CurCharName t WHERE t.RecordedAt < LOCALTIMESTAMP - interval '30 days';
END;
$$;
