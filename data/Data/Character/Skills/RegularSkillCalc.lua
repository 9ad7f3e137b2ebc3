-- The figures of the ordinary buff and healing skills, from the caster's statistics.
-- Classes: 0 wizard, 1 knight, 2 elf, 3 gladiator, 4 lord, 5 summoner, 6 rage fighter, 7 grow lancer.

local floor = math.floor

-- Skill 26: life healed.
function ElfHeal(targetClass, energy, caster, target)
	return floor(energy / 5) + 5
end

-- Skill 27: defence value and duration (seconds).
function ElfDefense(targetClass, caster, target, energy)
	return 2 + energy / 8, 60
end

-- Skill 28: attack value and duration (seconds).
function ElfAttack(targetClass, caster, target, energy)
	return 3 + energy / 7, 60
end

-- Skill 64: critical value and duration (seconds).
function DarkLordCriticalDamage(command, energy)
	return floor(command / 25 + energy / 30), 60
end

-- Skill 217: reflected percent and duration (seconds).
function SummonerDamageReflect(energy)
	return math.min(30, floor(energy / 42) + 10), 30
end

-- Skill 218: mana raised and life lowered (percent), duration (seconds).
function SummonerBerserker(energy)
	return floor(energy / 30), floor(energy / 60), 30
end

-- Skill 234: shield points restored.
function ElfShieldRecovery(energy, level)
	return floor(energy / 4 + level)
end

-- Skill 272: buff value, circle-shield chance and duration (seconds).
function GrowLancerCircleShield(strength, dexterity, energy)
	return floor((strength + dexterity) / 50), math.min(30, floor(energy / 40)), 60
end

-- Skill formulas that attack resolution asks of the skill script state.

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

-- The summoner's weakness and innovation curses: (energy total, book curse power, target level) against a
-- monster, (energy total, book curse power, attacker level, target level) against a player
-- -> chance in percent, the debuff's value, its duration in seconds.
local function curse(energy, cursePower, levelGap, base)
	local chance = base + floor(energy / 50) + floor(cursePower / 6) + levelGap
	if chance > 90 then
		chance = 90
	end
	if chance < 0 then
		chance = 0
	end
	return chance, 4 + floor(energy / 100), 4 + floor(energy / 60)
end

function SummonerWeakness_Monster(energy, cursePower, targetLevel)
	return curse(energy, cursePower, 0, 32)
end

function SummonerWeakness_PvP(energy, cursePower, attackerLevel, targetLevel)
	return curse(energy, cursePower, floor((attackerLevel - targetLevel) / 10), 17)
end

-- The innovation curse follows the weakness formulas.
SummonerInnovation_Monster = SummonerWeakness_Monster
SummonerInnovation_PvP = SummonerWeakness_PvP
