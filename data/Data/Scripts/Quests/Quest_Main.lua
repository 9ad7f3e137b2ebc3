-- The quest logic of the sample world. Run after Quest_Info.lua; start-up then calls SetQuestInfo.

local quest = QuestExpLuaBind()
local q = HoundQuest

-- Registers the asks, rewards, drop and quest item of every episode quest.
function SetQuestInfo()
    quest:SetQuestMonsterKill(1, q.Episode, q.Hunt, q.Monster, q.Kills)
    quest:SetQuestGetItem(2, q.Episode, q.Hunt, q.ScrollCategory, q.ScrollIndex, 0, 0, 1, 0, 0)
    quest:SetQuestDropItem(q.Episode, q.Hunt, 2, q.Monster, q.DropRate, q.ScrollCategory, q.ScrollIndex, 0, 0)
    quest:SetQuestRewardZen(q.Episode, q.Hunt, q.Zen)
    quest:SetQuestRewardExp(q.Episode, q.Hunt, q.Exp)
    quest:SetQuestItemInfo(q.ScrollCategory, q.ScrollIndex, 0)
end

-- The quest button of an NPC's window (NPC class, user index).
function NpcTalkClick(npc, index)
    if npc ~= QuestElder then
        return
    end
    local current = quest:GetQuestSwitch(q.Episode, index)
    if current == q.Done then
        return
    end
    if current == q.Hunt then
        quest:SendQuestProgress(q.Episode, q.Hunt, index)
        return
    end
    quest:AddQuestExpNpcTalk(q.Episode, q.Offer)
    quest:SendQuestSwitchList(index)
end

-- The user chose an episode from the NPC's list (identifier, choice, user index).
function CGReqQuestSwitch(id, choice, index)
    if quest:Make_QuestIndexIDToEP(id) == q.Episode then
        quest:SendQuestProgress(q.Episode, q.Hunt, index)
    end
end

-- A choice in a dialogue step (identifier, choice, user index).
function CGReqQuestProgress(id, choice, index)
end

-- The user asks to complete the quest (identifier, user index).
function CGReqQuestComplete(id, index)
    local ep = quest:Make_QuestIndexIDToEP(id)
    if ep ~= q.Episode or quest:GetQuestSwitch(ep, index) ~= q.Hunt then
        return
    end
    if quest:IsQuestComplete(ep, index) ~= 1 then
        return
    end
    quest:DeleteInvenItem(q.ScrollCategory, q.ScrollIndex, 0, 0, 1, 0, 0, index)
    if quest:SendQuestReward(ep, index) == 1 then
        quest:SetQuestSwitch(ep, q.Done, index)
    end
end

-- The user gave the episode up (user index, episode, switch): it may be taken again from the offer.
function QuestGiveUp(index, ep, qs)
    if ep == q.Episode then
        quest:SetQuestSwitch(ep, q.Offer, index)
    end
end

-- The quest lists of items and events.
function ItemAndEvent(index)
end

-- A quest item used from the inventory (user index, extra value); 1 when the quest took it.
function ItemUseQuest(index, value)
    return 0
end
