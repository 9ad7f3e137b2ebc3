-- Columns as wide as the messages that fill them, for databases made before they were: a map
-- number travels as 16 bits unsigned in the character save, and the names of the option, helper
-- and SNS data saves and of the two command counters are 11-byte fields. Applying this again
-- changes nothing.

ALTER TABLE vyronline.Character ALTER COLUMN MapNumber TYPE integer;
ALTER TABLE vyronline.OptionData ALTER COLUMN Name TYPE varchar(11);
ALTER TABLE vyronline.HelperData ALTER COLUMN Name TYPE varchar(11);
ALTER TABLE vyronline.SNSData ALTER COLUMN Name TYPE varchar(11);
ALTER TABLE vyronline.GiftSystem ALTER COLUMN AccountID TYPE varchar(11);
ALTER TABLE vyronline.ChangeClass ALTER COLUMN Name TYPE varchar(11);
