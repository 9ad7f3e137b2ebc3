-- Records a world server keeps until the storage service confirms them, and so may send again after its link
-- dropped: each is stored once, by a key of its own.

-- A kill is the two names and its moment, as the world server saw it: a kill sent again finds its row.
DELETE FROM vyronline.C_PlayerKiller_Info a USING vyronline.C_PlayerKiller_Info b
WHERE a.ctid > b.ctid AND a.Victim = b.Victim AND a.Killer = b.Killer AND a.KillDate = b.KillDate;
CREATE UNIQUE INDEX IF NOT EXISTS c_playerkiller_info_kill
    ON vyronline.C_PlayerKiller_Info (Victim, Killer, KillDate);

-- p_moment: seconds since 1970.
CREATE OR REPLACE FUNCTION vyronline.Zolt_PlayerKillerSave(p_victim varchar, p_killer varchar, p_moment bigint)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.C_PlayerKiller_Info (Victim, Killer, KillDate)
    VALUES (p_victim, p_killer, to_timestamp(p_moment)::timestamp)
    ON CONFLICT (Victim, Killer, KillDate) DO NOTHING;
$$;

-- Who stored each character's event-map entry counts last, and when (SetBy -1: not known).
ALTER TABLE vyronline.T_EventMapEnterLimit ADD COLUMN IF NOT EXISTS SetBy smallint NOT NULL DEFAULT -1;
ALTER TABLE vyronline.T_EventMapEnterLimit ADD COLUMN IF NOT EXISTS SetAt timestamp NOT NULL DEFAULT LOCALTIMESTAMP;

-- The resets of every character's entry counts that ran, by the world server that sent each and its moment. A reset
-- that server sends again erases only the counts it stored since the reset first ran: those it stored before are
-- erased already or come again behind it, and those other servers stored since stay.
CREATE TABLE IF NOT EXISTS vyronline.T_EventMapEnterReset (
    ServerCode smallint NOT NULL,
    Moment bigint NOT NULL,
    ResetAt timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    PRIMARY KEY (ServerCode, Moment)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_EventMapEnterCountReset(p_moment bigint, p_code integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_first timestamp;
BEGIN
    INSERT INTO vyronline.T_EventMapEnterReset (ServerCode, Moment) VALUES (p_code, p_moment)
    ON CONFLICT (ServerCode, Moment) DO NOTHING;
    IF FOUND THEN
        UPDATE vyronline.T_EventMapEnterLimit SET BloodCastle = 0, ChaosCastle = 0, DevilSquare = 0,
            DoppelGanger = 0, ImperialGuardian = 0, IllusionTempleRenewal = 0;
        RETURN;
    END IF;
    SELECT r.ResetAt INTO v_first FROM vyronline.T_EventMapEnterReset r
    WHERE r.ServerCode = p_code AND r.Moment = p_moment;
    UPDATE vyronline.T_EventMapEnterLimit SET BloodCastle = 0, ChaosCastle = 0, DevilSquare = 0, DoppelGanger = 0,
        ImperialGuardian = 0, IllusionTempleRenewal = 0
    WHERE SetBy = p_code AND SetAt >= v_first;
END;
$$;
