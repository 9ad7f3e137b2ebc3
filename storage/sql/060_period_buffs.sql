-- The period buffs of characters: buffs that outlast a logout, kept with their expiry (seconds since
-- 1970) until the world server asks for them after the character's next login.

CREATE TABLE IF NOT EXISTS vyronline.PeriodBuffInfo (
    Name varchar(10) NOT NULL,
    BuffIndex integer NOT NULL,
    EffectType1 smallint NOT NULL DEFAULT 0,
    EffectType2 smallint NOT NULL DEFAULT 0,
    Duration integer NOT NULL DEFAULT 0,
    ExpireDate bigint NOT NULL DEFAULT 0,
    PRIMARY KEY (Name, BuffIndex)
);

-- A buff stored again replaces its row: one row per character and buff.
CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodBuffInsert(p_name varchar, p_buff integer, p_type1 integer,
                                                           p_type2 integer, p_duration integer, p_expire bigint)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO vyronline.PeriodBuffInfo AS b (Name, BuffIndex, EffectType1, EffectType2, Duration, ExpireDate)
    VALUES (p_name, p_buff, p_type1, p_type2, p_duration, p_expire)
    ON CONFLICT (Name, BuffIndex) DO UPDATE SET EffectType1 = EXCLUDED.EffectType1,
                                                EffectType2 = EXCLUDED.EffectType2,
                                                Duration = EXCLUDED.Duration,
                                                ExpireDate = EXCLUDED.ExpireDate;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodBuffDelete(p_name varchar, p_buff integer)
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM vyronline.PeriodBuffInfo WHERE Name = p_name AND BuffIndex = p_buff;
$$;

CREATE OR REPLACE FUNCTION vyronline.Zolt_PeriodBuffSelect(p_name varchar)
RETURNS TABLE ("BuffIndex" integer, "EffectType1" integer, "EffectType2" integer, "ExpireDate" bigint)
LANGUAGE sql STABLE AS $$
    SELECT b.BuffIndex, b.EffectType1::integer, b.EffectType2::integer, b.ExpireDate
    FROM vyronline.PeriodBuffInfo b WHERE b.Name = p_name ORDER BY b.BuffIndex;
$$;
