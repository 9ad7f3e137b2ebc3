-- Item-value formulas, called by the combat code when CalCharacter.ini switches its built-in rule off.

-- Damage after the target's wings absorb their share.
function Wings_CalcAbsorb(damage, itemCode, itemLevel, absorbBonus)
	local absorb = 12 + itemLevel * 2 + absorbBonus
	if absorb > 60 then
		absorb = 60
	end
	return math.floor(damage * (100 - absorb) / 100)
end

-- Damage after the attacker's wings add their share.
function Wings_CalcIncAttack(damage, itemCode, itemLevel)
	return math.floor(damage * (112 + itemLevel * 2) / 100)
end

-- Life that a hit costs the wearer of the wings.
function Wings_DecreaseHP(itemCode, durability, class, skill)
	return 0
end
