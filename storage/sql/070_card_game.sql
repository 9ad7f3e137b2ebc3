-- The card game: one running game per character (its totals) and its cards, each by its sequence
-- number. An update names a card by its sequence and sets its status and position.

CREATE TABLE IF NOT EXISTS vyronline.T_VyrRummyInfo (
    AccountID varchar(10) NOT NULL,
    Name varchar(10) PRIMARY KEY,
    TotalScore integer NOT NULL DEFAULT 0,
    GameType integer NOT NULL DEFAULT 0,
    SPUseCnt integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS vyronline.T_VyrRummyCard (
    Name varchar(10) NOT NULL,
    Sequence integer NOT NULL,
    Color integer NOT NULL,
    Number integer NOT NULL,
    Position integer NOT NULL,
    Status integer NOT NULL,
    PRIMARY KEY (Name, Sequence)
);

CREATE TABLE IF NOT EXISTS vyronline.T_VyrRummyLog (
    id bigserial PRIMARY KEY,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Score integer NOT NULL,
    LogDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE OR REPLACE FUNCTION vyronline.YX_SetSelectVyrRummy(p_account varchar, p_name varchar)
RETURNS TABLE ("mTotalScore" integer, "mGameType" integer, "mSPUseCnt" integer, "mColor" integer,
               "mNumber" integer, "mPosition" integer, "mStatus" integer, "mSequence" integer)
LANGUAGE sql STABLE AS $$
    SELECT i.TotalScore, i.GameType, i.SPUseCnt, c.Color, c.Number, c.Position, c.Status, c.Sequence
    FROM vyronline.T_VyrRummyInfo i JOIN vyronline.T_VyrRummyCard c ON c.Name = i.Name
    WHERE i.AccountID = p_account AND i.Name = p_name ORDER BY c.Sequence;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_SetSaveVyrRummyInfo(p_account varchar, p_name varchar, p_score integer,
                                                            p_game_type integer, p_special integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_VyrRummyInfo AS i (AccountID, Name, TotalScore, GameType, SPUseCnt)
    VALUES (p_account, p_name, p_score, p_game_type, p_special)
    ON CONFLICT (Name) DO UPDATE SET AccountID = EXCLUDED.AccountID, TotalScore = EXCLUDED.TotalScore,
                                     GameType = EXCLUDED.GameType, SPUseCnt = EXCLUDED.SPUseCnt;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_SetInsertVyrRummy(p_account varchar, p_name varchar, p_number integer,
                                                          p_color integer, p_position integer, p_status integer,
                                                          p_sequence integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_VyrRummyCard AS c (Name, Sequence, Color, Number, Position, Status)
    VALUES (p_name, p_sequence, p_color, p_number, p_position, p_status)
    ON CONFLICT (Name, Sequence) DO UPDATE SET Color = EXCLUDED.Color, Number = EXCLUDED.Number,
                                              Position = EXCLUDED.Position, Status = EXCLUDED.Status;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_SetUpdateVyrRummy(p_account varchar, p_name varchar, p_sequence integer,
                                                          p_status integer, p_position integer)
RETURNS void
LANGUAGE sql AS $$
    UPDATE vyronline.T_VyrRummyCard c SET Status = p_status, Position = p_position
    WHERE c.Name = p_name AND c.Sequence = p_sequence;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_SetDeleteVyrRummy(p_account varchar, p_name varchar)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.T_VyrRummyCard c WHERE c.Name = p_name;
    DELETE FROM vyronline.T_VyrRummyInfo i WHERE i.Name = p_name;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_SetSaveVyrRummyLog(p_account varchar, p_name varchar, p_score integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_VyrRummyLog (AccountID, Name, Score) VALUES (p_account, p_name, p_score);
$$;
