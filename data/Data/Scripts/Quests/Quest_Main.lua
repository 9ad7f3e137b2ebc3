-- The quest logic of the sample world. Run after Quest_Info.lua; start-up then calls SetQuestInfo.

-- Hands the episode table over to the server.
function SetQuestInfo()
    local quest = QuestExpLuaBind()
    for _, code in ipairs(QuestItemCodes) do
        quest:SetQuestItemInfo(code)
    end
end

-- A quest item used from the inventory (user index, item code); 1 when the quest took it.
function ItemUseQuest(index, itemCode)
    return 0
end
