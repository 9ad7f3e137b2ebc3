-- Skill formulas that attack resolution asks of the skill script state.

local floor = math.floor

-- (strength total, dexterity total) -> the berserker buff's minimum and maximum percent of physical damage
function SummonerBerserkerAttackDamage(strength, dexterity)
	return 10 + floor(strength / 100), 20 + floor(dexterity / 100)
end

-- (energy total, berserker effect value) -> the curse damage additions of the berserker buffs
function SummonerBerserkerCurseDamage(energy, effect)
	return energy * effect / 1000, energy * effect / 600
end

-- (energy total, berserker effect value) -> the magic damage additions of the berserker buffs
function SummonerBerserkerMagicDamage(energy, effect)
	return energy * effect / 1000, energy * effect / 600
end

-- (energy total) -> the chance in percent to break the target's shield, the percent of it that breaks
function DragonSlasher_DecreaseVictimSD(energy)
	local chance = 10 + floor(energy / 100)
	if chance > 50 then
		chance = 50
	end
	return chance, 50
end
