-- The master value table: one row per value id (the Damage column of a master skill), filled level by level by
-- the function the row names. Kinds: 1 the row gives attack damage, 2 the mana-cost increase, 0 anything else.

local rows = {
	-- passives
	{334, "MLS_LifeBonus", 0, 12, 6},       -- added life
	{309, "MLS_DefenseBonus", 0, 4, 2},     -- added defence
	{320, "MLS_StrengthBonus", 0, 5, 2.5},  -- added strength (whole points count)
	{357, "MLS_ManaThrift", 0, 2, 0.5},     -- percent less mana for skills
	-- wizard
	{379, "MLS_SparkDamage", 1, 15, 3},
	{403, "MLS_WardDefense", 0, 2, 1},
	{404, "MLS_WardTime", 0, 3, 1},
	{406, "MLS_WardMana", 0, 1, 0.5},
	{390, "MLS_FallingStarDamage", 1, 16, 3},
	{394, "MLS_FallingStarStun", 0, 15, 5}, -- percent chance to stun: 100 and more from level 18
	-- knight
	{330, "MLS_StormDamage", 1, 20, 4},
	{326, "MLS_RisingCutDamage", 1, 12, 3},
	{356, "MLS_SurgeLife", 0, 3, 1},
	{360, "MLS_SurgeMana", 0, 2, 1},
	{363, "MLS_SurgeStamina", 0, 1, 0.5},
	-- elf
	{424, "MLS_TwinShotDamage", 1, 14, 3},
	{413, "MLS_MendPercent", 0, 5, 2},
	{417, "MLS_BarkPercent", 0, 5, 2},
	{420, "MLS_EdgePercent", 0, 5, 2},
	{441, "MLS_QuiverAttack", 0, 3, 1},
	-- magic gladiator
	{479, "MLS_RuneStrikeDamage", 1, 18, 4},
	{481, "MLS_RuneStormDamage", 1, 16, 3},
	-- dark lord
	{508, "MLS_SplashDamage", 1, 15, 3},
	{511, "MLS_CommandCritical", 0, 4, 1},
	{521, "MLS_GuardBonus", 0, 10, 5},
	-- summoner
	{454, "MLS_BoltDamage", 1, 14, 3},
	{461, "MLS_ClumsinessChance", 0, 2, 1},
	{469, "MLS_WardPercent", 0, 3, 1},
	-- rage fighter
	{551, "MLS_KnuckleDamage", 1, 16, 3},
	{569, "MLS_WallPercent", 0, 5, 1},
	{575, "MLS_FocusPercent", 0, 3, 1},
	-- grow lancer
	{687, "MLS_ThrustDamage", 1, 16, 3},
	{700, "MLS_BreakerValue", 0, 2, 1},
	{693, "MLS_ObsidianValue", 0, 10, 4},
	{708, "MLS_WrathSeconds", 0, 1, 0.5},
}

for _, row in ipairs(rows) do
	_G[row[2]] = MasterLinear(row[4], row[5])
end

function MLS_ValueInit()
	for _, row in ipairs(rows) do
		AddToMLSTable(row[1], row[2], row[3])
	end
	AddToMLSTable(799, "MLS_ManaIncrease", 2)
end
