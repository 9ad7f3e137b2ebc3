-- The damage bonus of a skill from class and statistics: SkillSpec_GetBonusValue(class, skill, strength,
-- dexterity, vitality, energy) gives a whole number added to both ends of the skill's damage range.
-- Classes: 0 wizard, 1 knight, 2 elf, 3 gladiator, 4 lord, 5 summoner, 6 rage fighter, 7 grow lancer.

local floor = math.floor

local mainStat = {
	[0] = function(s, d, v, e) return e end,
	[1] = function(s, d, v, e) return s end,
	[2] = function(s, d, v, e) return d end,
	[3] = function(s, d, v, e) return floor((s + e) / 2) end,
	[4] = function(s, d, v, e) return s end,
	[5] = function(s, d, v, e) return e end,
	[6] = function(s, d, v, e) return floor((s + v) / 2) end,
	[7] = function(s, d, v, e) return floor((s + d) / 2) end,
}

function SkillSpec_GetBonusValue(class, skill, strength, dexterity, vitality, energy)
	local stat = mainStat[class]
	if stat == nil then
		return 0
	end
	return floor(stat(strength, dexterity, vitality, energy) / 50)
end
