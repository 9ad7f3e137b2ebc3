-- Elemental formulas of attack resolution: the elemental damage range of each class, the defence part of a
-- user target and the duration of the elemental debuffs.
-- Classes: 0 wizard, 1 knight, 2 elf, 3 gladiator, 4 lord, 5 summoner, 6 rage fighter, 7 grow lancer.
-- Stats are the base stats plus the pentagram's bonus; every result is a whole number.

local floor = math.floor

-- (strength, dexterity, vitality, energy, pentagram minimum, pentagram maximum) -> minimum, maximum
local function range(main, minDivisor, maxDivisor, pentagramMin, pentagramMax)
	return pentagramMin + floor(main / minDivisor), pentagramMax + floor(main / maxDivisor)
end

function WizardElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(energy, 9, 6, pentagramMin, pentagramMax)
end

function KnightElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(strength, 6, 4, pentagramMin, pentagramMax)
end

function ElfElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(dexterity, 8, 4, pentagramMin, pentagramMax)
end

function GladiatorElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(strength + energy, 12, 7, pentagramMin, pentagramMax)
end

function LordElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(strength + energy, 12, 8, pentagramMin, pentagramMax)
end

function SummonerElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(energy, 10, 6, pentagramMin, pentagramMax)
end

function RageFighterElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(strength + vitality, 12, 8, pentagramMin, pentagramMax)
end

function GrowLancerElementalDamageCalc(strength, dexterity, vitality, energy, pentagramMin, pentagramMax)
	return range(dexterity, 5, 3, pentagramMin, pentagramMax)
end

-- (target class, target base dexterity) -> the defence part of a user target
local defenseDivisors = { [0] = 4, [1] = 3, [2] = 10, [3] = 5, [4] = 7, [5] = 3, [6] = 8, [7] = 8 }

function ElementalDefenseCalc(class, dexterity)
	return floor(dexterity / (defenseDivisors[class] or 4))
end

-- (debuff 174-178, attacker level + master level) -> seconds
function ElementalDebuffGetDuration(buff, level)
	local seconds = 5 + floor(level / 100)
	if seconds > 10 then
		seconds = 10
	end
	return seconds
end
