-- The crywolf event state and fortress occupation of each server group.

CREATE TABLE IF NOT EXISTS vyronline.CrywolfInfo (
    ServerGroup integer PRIMARY KEY,
    CRYWOLF_STATE integer NOT NULL DEFAULT 0,
    CRYWOLF_OCCUFY integer NOT NULL DEFAULT 0
);

-- One row for a group with stored values, none otherwise.
CREATE OR REPLACE FUNCTION vyronline.YX_CW_InfoLoad(p_group integer)
RETURNS TABLE ("CRYWOLF_STATE" integer, "CRYWOLF_OCCUFY" integer)
LANGUAGE sql STABLE AS $$
    SELECT c.CRYWOLF_STATE, c.CRYWOLF_OCCUFY FROM vyronline.CrywolfInfo c WHERE c.ServerGroup = p_group;
$$;

CREATE OR REPLACE FUNCTION vyronline.YX_CW_InfoSave(p_group integer, p_state integer, p_occupation integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.CrywolfInfo AS c (ServerGroup, CRYWOLF_STATE, CRYWOLF_OCCUFY)
    VALUES (p_group, p_state, p_occupation)
    ON CONFLICT (ServerGroup) DO UPDATE SET CRYWOLF_STATE = EXCLUDED.CRYWOLF_STATE,
                                            CRYWOLF_OCCUFY = EXCLUDED.CRYWOLF_OCCUFY;
$$;
