-- Item serials: row 0 of ValdorInfo holds the next free serial; YX_GetItemSerial2 reserves a block
-- and returns its first serial. The row lock of the update keeps two storage servers on one
-- database from reserving the same block.
CREATE TABLE IF NOT EXISTS vyronline.ValdorInfo (
    Number integer PRIMARY KEY,
    ItemCount bigint NOT NULL DEFAULT 1
);

INSERT INTO vyronline.ValdorInfo (Number, ItemCount) VALUES (0, 1) ON CONFLICT (Number) DO NOTHING;

CREATE OR REPLACE FUNCTION vyronline.YX_GetItemSerial2(serials integer)
RETURNS TABLE ("ItemSerial" bigint)
LANGUAGE sql AS $$
    INSERT INTO vyronline.ValdorInfo AS v (Number, ItemCount) VALUES (0, 1 + serials)
    ON CONFLICT (Number) DO UPDATE SET ItemCount = v.ItemCount + serials
    RETURNING v.ItemCount - serials;
$$;
