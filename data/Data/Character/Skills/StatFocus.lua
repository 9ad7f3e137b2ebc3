-- Stat specialisation: the percentage by which one figure of a character grows, from its class and base
-- stats. Classes: 0 wizard, 1 knight, 2 elf, 3 gladiator, 4 lord, 5 summoner, 6 rage fighter, 7 grow lancer.
-- Codes: 1 physical damage, 2 attack rate against monsters, 3 against players, 4 defence, 5 attack speed,
-- 6 defence rate against monsters, 7 against players, 9 magic damage, 10 curse damage.

local floor = math.floor

-- The main stat of each class and the code it specialises in.
local mainStat = {
	[0] = { code = 9, stat = "energy" },
	[1] = { code = 1, stat = "strength" },
	[2] = { code = 1, stat = "dexterity" },
	[3] = { code = 1, stat = "strength" },
	[4] = { code = 1, stat = "leadership" },
	[5] = { code = 10, stat = "energy" },
	[6] = { code = 1, stat = "vitality" },
	[7] = { code = 1, stat = "strength" },
}

-- (class, code, strength, dexterity, vitality, energy, leadership, resets, grand resets) -> percent
function StatSpec_GetPercent(class, code, strength, dexterity, vitality, energy, leadership, resets, grandResets)
	local main = mainStat[class]
	if main == nil or main.code ~= code then
		return 0
	end
	local stats = { strength = strength, dexterity = dexterity, vitality = vitality, energy = energy,
		leadership = leadership }
	local value = stats[main.stat]
	if value < 1000 then
		return 0
	end
	local percent = floor(value / 1000) + resets + 2 * grandResets
	if percent > 10 then
		percent = 10
	end
	return percent
end
