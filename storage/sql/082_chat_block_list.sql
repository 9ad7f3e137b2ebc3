-- The names whose chat a character blocks, one per slot 0 to 19.

CREATE TABLE IF NOT EXISTS vyronline.T_ChattingBlockUser (
    Name varchar(10) NOT NULL,
    SlotNum integer NOT NULL,
    BlockUser varchar(10) NOT NULL,
    PRIMARY KEY (Name, SlotNum)
);

CREATE OR REPLACE FUNCTION vyronline.YX_ChattingBlockUserLoad(p_name varchar)
RETURNS TABLE ("SlotNum" integer, "BlockUser" varchar)
LANGUAGE sql AS $$
    SELECT b.SlotNum, b.BlockUser FROM vyronline.T_ChattingBlockUser b WHERE b.Name = p_name ORDER BY b.SlotNum;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_ChattingBlockUserInsert(p_name varchar, p_slot integer, p_blocked varchar)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_ChattingBlockUser AS b (Name, SlotNum, BlockUser) VALUES (p_name, p_slot, p_blocked)
    ON CONFLICT (Name, SlotNum) DO UPDATE SET BlockUser = EXCLUDED.BlockUser;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_ChattingBlockUserDel(p_name varchar, p_blocked varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_ChattingBlockUser b WHERE b.Name = p_name AND b.BlockUser = p_blocked;
$$;
