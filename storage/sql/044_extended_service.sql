-- What the extended service's character close calls before party matching has tables of its own.
-- TODO(build): party matching's waiting list (its tables replace this body)
CREATE OR REPLACE FUNCTION vyronline.Zolt_DeleteWaitPartyMatchingList(p_name varchar)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    RETURN;
END;
$$;
