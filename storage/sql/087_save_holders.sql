-- Which world server holds each character and account: the one whose load of the character came last. A save
-- that another server sends for them is older than what the holder stores (it kept it while its storage link
-- was away, and its players moved on meanwhile) and is refused. IsAccount 0: Owner is a character, 1: an account.
CREATE TABLE IF NOT EXISTS vyronline.SaveHolder (
    Owner varchar(10) NOT NULL,
    IsAccount smallint NOT NULL,
    ServerCode smallint NOT NULL,
    PRIMARY KEY (IsAccount, Owner)
);

-- At a character's load: it and its account are held by the loading server from now on.
CREATE OR REPLACE FUNCTION vyronline.SaveHolderTake(p_name varchar, p_account varchar, p_code integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.SaveHolder AS h (Owner, IsAccount, ServerCode)
    VALUES (p_name, 0, p_code), (p_account, 1, p_code)
    ON CONFLICT (IsAccount, Owner) DO UPDATE SET ServerCode = EXCLUDED.ServerCode;
$$;
