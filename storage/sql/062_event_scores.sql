-- The scores of the instanced events, one row per run, on the ranking database (schema vyrranking).
-- The server is its group number (server code / 20 + 1). A character may enter blood castle
-- BloodCastleDailyEntries times a day: every stored blood castle score is one entry.

CREATE TABLE IF NOT EXISTS vyrranking.T_DevilSquareScore (
    id bigserial PRIMARY KEY,
    ServerGroup integer NOT NULL,
    Square integer NOT NULL,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Class integer NOT NULL,
    Score integer NOT NULL,
    PlayDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE TABLE IF NOT EXISTS vyrranking.T_BloodCastleScore (
    id bigserial PRIMARY KEY,
    ServerGroup integer NOT NULL,
    Bridge integer NOT NULL,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Class integer NOT NULL,
    Score integer NOT NULL,
    LeftTime integer NOT NULL,
    AliveParty integer NOT NULL,
    PlayDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE TABLE IF NOT EXISTS vyrranking.T_IllusionTempleScore (
    id bigserial PRIMARY KEY,
    ServerGroup integer NOT NULL,
    Temple integer NOT NULL,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Class integer NOT NULL,
    Score integer NOT NULL,
    KillCount integer NOT NULL,
    Relics integer NOT NULL,
    Experience integer NOT NULL,
    Winner integer NOT NULL,
    PlayDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE TABLE IF NOT EXISTS vyrranking.T_ChaosCastleScore (
    id bigserial PRIMARY KEY,
    ServerGroup integer NOT NULL,
    Castle integer NOT NULL,
    AccountID varchar(10) NOT NULL,
    Name varchar(10) NOT NULL,
    Class integer NOT NULL,
    PlayerKills integer NOT NULL,
    MonsterKills integer NOT NULL,
    Experience integer NOT NULL,
    Winner integer NOT NULL,
    PlayDate timestamp NOT NULL DEFAULT LOCALTIMESTAMP
);

CREATE OR REPLACE FUNCTION vyrranking.SP_POINT_ACCUMULATION(p_server integer, p_square integer, p_account varchar,
                                                           p_name varchar, p_class integer, p_score integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyrranking.T_DevilSquareScore (ServerGroup, Square, AccountID, Name, Class, Score)
    VALUES (p_server, p_square, p_account, p_name, p_class, p_score);
$$;

CREATE OR REPLACE FUNCTION vyrranking.SP_POINT_ACCM_BC_5TH(p_server integer, p_bridge integer, p_account varchar,
                                                          p_name varchar, p_class integer, p_score integer,
                                                          p_left integer, p_alive integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyrranking.T_BloodCastleScore (ServerGroup, Bridge, AccountID, Name, Class, Score, LeftTime,
                                               AliveParty)
    VALUES (p_server, p_bridge, p_account, p_name, p_class, p_score, p_left, p_alive);
$$;

CREATE OR REPLACE FUNCTION vyrranking.SP_POINT_ACCM_IT(p_server integer, p_temple integer, p_account varchar,
                                                      p_name varchar, p_class integer, p_score integer,
                                                      p_kills integer, p_relics integer, p_experience integer,
                                                      p_winner integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyrranking.T_IllusionTempleScore (ServerGroup, Temple, AccountID, Name, Class, Score, KillCount,
                                                  Relics, Experience, Winner)
    VALUES (p_server, p_temple, p_account, p_name, p_class, p_score, p_kills, p_relics, p_experience, p_winner);
$$;

CREATE OR REPLACE FUNCTION vyrranking.SP_POINT_ACCM_CC(p_server integer, p_castle integer, p_account varchar,
                                                      p_name varchar, p_class integer, p_player_kills integer,
                                                      p_monster_kills integer, p_experience integer,
                                                      p_winner integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyrranking.T_ChaosCastleScore (ServerGroup, Castle, AccountID, Name, Class, PlayerKills,
                                               MonsterKills, Experience, Winner)
    VALUES (p_server, p_castle, p_account, p_name, p_class, p_player_kills, p_monster_kills, p_experience,
            p_winner);
$$;

CREATE TABLE IF NOT EXISTS vyrranking.T_RankingSettings (
    Name varchar(40) PRIMARY KEY,
    Value integer NOT NULL
);
INSERT INTO vyrranking.T_RankingSettings (Name, Value) VALUES ('BloodCastleDailyEntries', 6)
ON CONFLICT (Name) DO NOTHING;

CREATE OR REPLACE FUNCTION vyrranking.SP_LEFT_ENTERCOUNT_BC(p_account varchar, p_name varchar,
                                                           p_server_code integer)
RETURNS TABLE ("LeftEnterCount" integer)
LANGUAGE sql STABLE AS $$
    SELECT greatest(0, coalesce((SELECT s.Value FROM vyrranking.T_RankingSettings s
                                 WHERE s.Name = 'BloodCastleDailyEntries'), 0)
                       - (SELECT count(*)::integer FROM vyrranking.T_BloodCastleScore b
                          WHERE b.AccountID = p_account AND b.Name = p_name AND b.PlayDate >= CURRENT_DATE));
$$;
