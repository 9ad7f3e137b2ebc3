-- Which stored character holds each item serial. A character save claims the serials of its inventory
-- and gives up those it no longer carries; a serial another stored character holds is answered back, and
-- the save keeps that item out, so that no item is ever stored in two characters. Serials 0 and all ones
-- are no serials and never come here. A deleted or renamed character takes its rows along.
CREATE TABLE IF NOT EXISTS vyronline.ItemSerialHolder (
    Serial bigint PRIMARY KEY,
    Name varchar(10) NOT NULL REFERENCES vyronline.Character (Name) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX IF NOT EXISTS item_serial_holder_name ON vyronline.ItemSerialHolder (Name);

-- p_serials: the serials the character carries now, as decimals separated by commas ('' for none).
CREATE OR REPLACE FUNCTION vyronline.ItemSerialRelease(p_name varchar, p_serials text)
RETURNS TABLE ("Released" integer)
LANGUAGE plpgsql AS $$
DECLARE
    v_released integer;
BEGIN
    DELETE FROM vyronline.ItemSerialHolder h
    WHERE h.Name = p_name AND h.Serial <> ALL (string_to_array(p_serials, ',')::bigint[]);
    GET DIAGNOSTICS v_released = ROW_COUNT;
    RETURN QUERY SELECT v_released;
END;
$$;

-- Gives up what the character no longer carries, claims what no one holds, and answers the serials that
-- another character holds, one row each with that holder.
CREATE OR REPLACE FUNCTION vyronline.ItemSerialHold(p_name varchar, p_serials text)
RETURNS TABLE ("Serial" bigint, "Holder" varchar)
LANGUAGE plpgsql AS $$
DECLARE
    v_serials bigint[] := string_to_array(p_serials, ',')::bigint[];
BEGIN
    PERFORM vyronline.ItemSerialRelease(p_name, p_serials);
    INSERT INTO vyronline.ItemSerialHolder (Serial, Name)
    SELECT DISTINCT s, p_name FROM unnest(v_serials) s
    ON CONFLICT (Serial) DO NOTHING;
    RETURN QUERY SELECT h.Serial, h.Name FROM vyronline.ItemSerialHolder h
    WHERE h.Serial = ANY (v_serials) AND h.Name <> p_name;
END;
$$;
