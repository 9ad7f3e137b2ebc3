-- Character figures: the balance formulas of the character recalculation.
-- Classes: 0 wizard, 1 knight, 2 elf, 3 gladiator, 4 lord, 5 summoner, 6 rage fighter, 7 grow lancer.
-- Every result is a whole number except the two player-versus-player success rates.

local floor = math.floor

-- Magic damage from total energy.
function WizardMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

function KnightMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

function ElfMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

function GladiatorMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

function LordMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

-- Summoners also get their curse damage from energy.
function SummonerMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4), floor(energy / 9), floor(energy / 4)
end

function RageFighterMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

function GrowLancerMagicDamageCalc(energy)
	return floor(energy / 9), floor(energy / 4)
end

-- Attack and magic speed from total dexterity.
local speedDivisors = {
	[0] = { 20, 10 },
	[1] = { 15, 20 },
	[2] = { 50, 50 },
	[3] = { 15, 20 },
	[4] = { 10, 10 },
	[5] = { 20, 20 },
	[6] = { 9, 9 },
	[7] = { 20, 20 },
}

function CalcAttackSpeed(class, dexterity)
	local d = speedDivisors[class] or { 20, 20 }
	return floor(dexterity / d[1]), floor(dexterity / d[2])
end

-- Attack success rate against monsters.
function CalcAttackSuccessRate_PvM(class, strength, dexterity, leadership, level)
	if class == 4 then
		return floor(level * 5 + dexterity * 3 / 2 + strength / 4 + leadership / 10)
	end
	if class == 6 then
		return floor(level * 3 + dexterity * 5 / 4 + strength / 6)
	end
	return floor(level * 5 + dexterity * 3 / 2 + strength / 4)
end

-- Defence success rate against monsters.
local defenseRateDivisors = { [0] = 3, [1] = 3, [2] = 4, [3] = 3, [4] = 7, [5] = 4, [6] = 10, [7] = 4 }

function CalcDefenseSuccessRate_PvM(class, dexterity)
	return floor(dexterity / (defenseRateDivisors[class] or 3))
end

-- Player-versus-player success rates, kept as reals.
function CalcAttackSuccessRate_PvP(class, dexterity, level)
	local factor = 4.5
	if class == 1 or class == 6 then
		factor = 4.0
	elseif class == 2 then
		factor = 0.6
	end
	return level * 3 + dexterity * factor
end

function CalcDefenseSuccessRate_PvP(class, dexterity, level)
	local factor = 0.25
	if class == 2 then
		factor = 0.1
	elseif class == 5 then
		factor = 0.5
	end
	return level * 2 + dexterity * factor
end

-- Base defence from total dexterity.
local defenseDivisors = { [0] = 4, [1] = 3, [2] = 10, [3] = 4, [4] = 7, [5] = 3, [6] = 8, [7] = 5 }

function CalcDefense(class, dexterity)
	return floor(dexterity / (defenseDivisors[class] or 4))
end

-- The raven of a lord, from his leadership total and the raven's pet level:
-- damage minimum, maximum, chances in percent of strike kinds 1, 2 and 3, ignore-defence chance, attack speed
-- and attack rate.
function DarkSpirit_CalcValues(leadership, petLevel)
	local damageMin = 180 + floor(leadership / 8) + petLevel * 15
	local damageMax = 200 + floor(leadership / 4) + petLevel * 15
	local kind1 = 3 + petLevel / 10
	local kind2 = 2 + petLevel / 20
	local kind3 = 1 + floor(petLevel / 25)
	local ignoreDefense = floor(petLevel / 10)
	local speed = 20 + floor(petLevel * 4 / 5) + floor(leadership / 50)
	local rate = 1000 + petLevel * 15 + floor(leadership / 2)
	return damageMin, damageMax, kind1, kind2, kind3, ignoreDefense, speed, rate
end
