-- Sample characters of a local run and of the tests, on the sample accounts of the login service:
--   test1: Aldric (class byte 16), Brenna (class byte 32)
--   test2: Corvin (class byte 0)
-- Aldric carries one item in inventory position 0 (code 1, level 3, durability 22, serial 0x100);
-- every other position is empty (32 bytes of 0xFF). Remove them from a real installation:
--   DELETE FROM vyronline.Character WHERE Name IN ('Aldric', 'Brenna', 'Corvin');
--   DELETE FROM vyronline.AccountCharacter WHERE Id IN ('test1', 'test2');
INSERT INTO vyronline.Character (Name, AccountID, cLevel, Class, Strength, Dexterity, Vitality, Energy, Money,
                                 Life, MaxLife, Mana, MaxMana, MapNumber, MapPosX, MapPosY, Inventory)
VALUES
    ('Aldric', 'test1', 12, 16, 40, 28, 35, 12, 15000, 140, 140, 30, 30, 0, 125, 125,
     decode('0118160000000000000000ffffffffff00000100' || repeat('ff', 12) || repeat('ff', 32 * 236), 'hex')),
    ('Brenna', 'test1', 5, 32, 24, 30, 22, 17, 2000, 90, 90, 35, 35, 0, 126, 124, NULL),
    ('Corvin', 'test2', 1, 0, 18, 18, 15, 30, 0, 60, 60, 60, 60, 0, 124, 126, NULL)
ON CONFLICT (Name) DO NOTHING;

INSERT INTO vyronline.AccountCharacter (Id, GameID1, GameID2) VALUES ('test1', 'Aldric', 'Brenna')
ON CONFLICT (Id) DO NOTHING;
INSERT INTO vyronline.AccountCharacter (Id, GameID1) VALUES ('test2', 'Corvin')
ON CONFLICT (Id) DO NOTHING;
