-- The kills of the monster classes a world server lists in Monsters\MonsterKillCount.xml, per character:
-- its kill report (head 0xFC) counts one kill.
CREATE TABLE IF NOT EXISTS vyronline.Zolt_MonsterKillCount (
    Name varchar(10) NOT NULL,
    MonsterClass integer NOT NULL,
    KillCount integer NOT NULL DEFAULT 0,
    LastKill timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    PRIMARY KEY (Name, MonsterClass)
);

CREATE OR REPLACE FUNCTION vyronline.Zolt_Monster_KillCount_Save(p_name varchar, p_class integer)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.Zolt_MonsterKillCount AS k (Name, MonsterClass, KillCount, LastKill)
    VALUES (p_name, p_class, 1, LOCALTIMESTAMP)
    ON CONFLICT (Name, MonsterClass) DO UPDATE
    SET KillCount = k.KillCount + 1,
        LastKill = LOCALTIMESTAMP;
$$;
