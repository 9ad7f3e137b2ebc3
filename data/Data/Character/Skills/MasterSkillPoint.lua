-- The value shapes of the master skills, by level (1 to the tree's highest level); MasterSkillCalc.lua names a
-- shape for each row of the master value table.

-- A value that starts at `first` and grows by `step` a level.
function MasterLinear(first, step)
	return function(level)
		return first + step * (level - 1)
	end
end

-- The percent by which master skills raise their mana cost: 1.5 a level.
function MLS_ManaIncrease(level)
	return level * 1.5
end
