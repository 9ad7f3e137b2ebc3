-- The progress of each character's episode quests: one record per episode, with its quest switch,
-- state, dates (seconds since 1970) and three binary blocks of five bytes.

CREATE TABLE IF NOT EXISTS vyronline.T_QuestExpInfo (
    Name varchar(10) NOT NULL,
    Episode integer NOT NULL,
    QuestSwitch integer NOT NULL,
    ProgState integer NOT NULL DEFAULT 0,
    StartDate bigint NOT NULL DEFAULT 0,
    EndDate bigint NOT NULL DEFAULT 0,
    AskIndex bytea,
    AskValue bytea,
    AskState bytea,
    PRIMARY KEY (Name, Episode)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_QuestExpUserInfoSave(p_name varchar, p_episode integer, p_switch integer,
                                                               p_state integer, p_start bigint, p_end bigint,
                                                               p_index bytea, p_value bytea, p_ask_state bytea)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.T_QuestExpInfo AS q (Name, Episode, QuestSwitch, ProgState, StartDate, EndDate, AskIndex,
                                               AskValue, AskState)
    VALUES (p_name, p_episode, p_switch, p_state, p_start, p_end, p_index, p_value, p_ask_state)
    ON CONFLICT (Name, Episode) DO UPDATE
    SET QuestSwitch = EXCLUDED.QuestSwitch, ProgState = EXCLUDED.ProgState, StartDate = EXCLUDED.StartDate,
        EndDate = EXCLUDED.EndDate, AskIndex = EXCLUDED.AskIndex, AskValue = EXCLUDED.AskValue,
        AskState = EXCLUDED.AskState;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_QuestExpUserInfoLoad_Fir(p_name varchar)
RETURNS TABLE ("EPISODE" integer, "QUEST_SWITCH" integer, "PROG_STATE" integer, "StartDateConvert" bigint,
               "EndDateConvert" bigint)
LANGUAGE sql STABLE AS $$
    SELECT q.Episode, q.QuestSwitch, q.ProgState, q.StartDate, q.EndDate FROM vyronline.T_QuestExpInfo q
    WHERE q.Name = p_name ORDER BY q.Episode;
$$;

-- The three blocks are the procedure's output parameters: INOUT here, NULL going in.
CREATE OR REPLACE FUNCTION vyronline.Zolt_QuestExpUserInfoLoad_Sec(p_name varchar, p_episode integer,
                                                                   INOUT p_index bytea, INOUT p_value bytea,
                                                                   INOUT p_ask_state bytea)
LANGUAGE sql STABLE AS $$
    SELECT q.AskIndex, q.AskValue, q.AskState FROM (SELECT 1) one
    LEFT JOIN vyronline.T_QuestExpInfo q ON q.Name = p_name AND q.Episode = p_episode;
$$;
