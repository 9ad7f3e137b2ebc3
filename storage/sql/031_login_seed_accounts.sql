-- Sample accounts of a local run and of the tests: test1, test2 and test3, password "test1234",
-- stored as PBKDF2-HMAC-SHA256 records (PasswordEncryptType 3, 100000 iterations, a salt each),
-- made with tools/hash_password.py. Like every file named *_seed_*, applied only to a database that
-- scripts/db-apply.sh has just created, so a deletion lasts. Remove them from a real installation:
--   DELETE FROM vyronline.MEMB_INFO WHERE memb___id IN ('test1', 'test2', 'test3');
INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) VALUES
    ('test1', convert_to('pbkdf2_sha256$100000$f52446929b37eb9fcbef9d163eb274ff$2deaf8b8a6dba5db88fcf94c9bdc0919bac43007f8a521e5d410bf159029e26c', 'UTF8'), 0),
    ('test2', convert_to('pbkdf2_sha256$100000$85099a7d2142423ef8b7c505b27fddf0$aa9b6c420a993e848b889c91c748c24e88d83855834aac5ed72a11af5de4d9c3', 'UTF8'), 0),
    ('test3', convert_to('pbkdf2_sha256$100000$80820fd86ce09724c12e5b0974eb4906$1c08f90f7eebc13b5dde2ae5ae6b98e57e7564639c0ea6c331307d080a4892d3', 'UTF8'), 0)
ON CONFLICT (memb___id) DO NOTHING;
