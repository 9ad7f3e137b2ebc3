-- Procedures the storage dispatcher's own steps call whose families keep their other data elsewhere:
-- the shop coins of an account (kind 0 QuellC, 1 goblin points as DuziriPoint, 2 QuellP; balances stay
-- within 0 and 2147483647) and the option conditions of a character's companions (one per slot).

CREATE TABLE IF NOT EXISTS vyronline.T_InGameShop_Point (
    AccountID varchar(10) PRIMARY KEY,
    QuellC double precision NOT NULL DEFAULT 0,
    QuellP double precision NOT NULL DEFAULT 0,
    DuziriPoint double precision NOT NULL DEFAULT 0
);

CREATE OR REPLACE FUNCTION vyronline.YX_IBS_AddCoin(p_account varchar, p_kind integer, p_amount double precision)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF p_kind NOT IN (0, 1, 2) THEN
        RETURN;
    END IF;
    INSERT INTO vyronline.T_InGameShop_Point (AccountID) VALUES (p_account) ON CONFLICT (AccountID) DO NOTHING;
    UPDATE vyronline.T_InGameShop_Point p
    SET QuellC = CASE WHEN p_kind = 0 THEN least(greatest(p.QuellC + p_amount, 0), 2147483647) ELSE p.QuellC END,
        DuziriPoint = CASE WHEN p_kind = 1 THEN least(greatest(p.DuziriPoint + p_amount, 0), 2147483647)
                           ELSE p.DuziriPoint END,
        QuellP = CASE WHEN p_kind = 2 THEN least(greatest(p.QuellP + p_amount, 0), 2147483647) ELSE p.QuellP END
    WHERE p.AccountID = p_account;
END;
$$;

CREATE TABLE IF NOT EXISTS vyronline.T_PexiConditionInfo (
    Name varchar(10) NOT NULL,
    SlotIndex integer NOT NULL,
    ConditionType integer NOT NULL,
    Value integer NOT NULL,
    PRIMARY KEY (Name, SlotIndex)
);

CREATE OR REPLACE FUNCTION vyronline.YX_PexiConditionInfoSetSave(p_name varchar, p_slot integer, p_type integer,
                                                                 p_value integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_PexiConditionInfo AS c (Name, SlotIndex, ConditionType, Value)
    VALUES (p_name, p_slot, p_type, p_value)
    ON CONFLICT (Name, SlotIndex) DO UPDATE SET ConditionType = EXCLUDED.ConditionType, Value = EXCLUDED.Value;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_PexiConditionInfoDel(p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_PexiConditionInfo c WHERE c.Name = p_name;
$$;
