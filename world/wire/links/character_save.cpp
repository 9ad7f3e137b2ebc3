#include "world/wire/links/character_save.h"

#include "common/log.h"
#include "world/base/link_text.h"
#include "world/data/items/item.h"
#include "world/data/moments.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/skills/magic_inf.h"
#include "world/data/user_data.h"
#include "world/wire/item_encoding.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/links/warehouse_requests.h"

#include <cstring>
#include <memory>

namespace KM = KsCharacterLinkMsg;

namespace
{
constexpr COLORREF kMoveSaveColour = RGB(165, 42, 42);

bool WarehouseWindowOpen(const OBJECT_DATA& obj)
{
    return obj.m_IfState.use != 0 && obj.m_IfState.type == 6;
}
} // namespace

void EncodeStoredSkill(const CMagicInf& magic, uint8_t (&out)[3])
{
    const int n = magic.m_Skill;
    const int l = magic.m_Level;
    if (n < 0)
    {
        out[0] = 0xFF;
        out[1] = 0;
        out[2] = 0;
        return;
    }
    // Steps of 255, not 256: skill 256 is stored as 0xFF, L x 8 + 1, 1.
    int step = 0;
    if (n > 765)
        step = 3;
    else if (n > 510)
        step = 2;
    else if (n > 255)
        step = 1;
    out[0] = static_cast<uint8_t>(step == 0 ? n : 0xFF);
    out[1] = static_cast<uint8_t>(l * 8 + step);
    out[2] = static_cast<uint8_t>(step == 0 ? 0 : n - 255 * step);
}

void BuildCharacterSave(const OBJECT_DATA& obj, KM::CharacterSave& s)
{
    std::memset(&s, 0, sizeof(s));
    s.h.set(KM::kCharSave, sizeof(s));
    PutField(s.account, obj.AccountID);
    PutField(s.name, obj.Name);
    s.level = obj.Level;
    s.masterLevel = obj.mLevel;
    s.classByte = obj.StoredClass;
    s.levelUpPoint = obj.LevelUpPoint;
    s.masterLevelUpPoint = obj.mlPoint;
    s.experience = obj.Experience;
    s.masterExperience = obj.mlExperience;
    s.nextExperience = obj.NextExp;
    s.masterNextExperience = obj.mlNextExp;
    s.money = obj.Money;
    s.strength = obj.Strength;
    s.dexterity = obj.Dexterity;
    s.vitality = obj.Vitality;
    s.energy = obj.Energy;
    s.life = static_cast<uint32_t>(obj.Life);
    s.maxLife = static_cast<uint32_t>(obj.MaxLife);
    s.mana = static_cast<uint32_t>(obj.Mana);
    s.maxMana = static_cast<uint32_t>(obj.MaxMana);
    if (obj.pInventory != nullptr)
        ItemListToDbBytes(s.inventory, obj.pInventory, INVENTORY_SIZE);
    else
        std::memset(s.inventory, 0xFF, sizeof(s.inventory));
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        uint8_t entry[3] = {0xFF, 0, 0};
        if (obj.Magic != nullptr)
            EncodeStoredSkill(obj.Magic[slot], entry);
        std::memcpy(s.magicList + 3 * slot, entry, sizeof(entry));
    }
    s.map = obj.MapNumber;
    s.x = static_cast<uint8_t>(obj.X);
    s.y = static_cast<uint8_t>(obj.Y);
    s.dir = obj.Dir;
    s.pkCount = obj.PkCount;
    s.pkLevel = static_cast<int8_t>(obj.PkLevel);
    s.pkTime = obj.PkTime;
    std::memcpy(s.quest, obj.ClassQuest, sizeof(s.quest));
    s.leadership = obj.Leadership;
    s.chatLimitTime = obj.ChatLimitTime;
    s.fruitAddPoint = obj.FruitAddPoint;
    s.fruitSubPoint = obj.FruitSubPoint;
    const USER_DATA* user = obj.lpUserData;
    s.resets = user != nullptr ? user->Resets : 0;
    PutText(s.marryName, obj.MarryName);
    s.married = obj.Married;
    s.winDuels = obj.WinDuels;
    s.loseDuels = obj.LoseDuels;
    s.blockChatTime = obj.BlockChatTime;
    s.penaltyMask = obj.PenaltyMask;
    s.ruud = user != nullptr ? user->Ruud : 0;
    s.playGuide = obj.PlayGuide;
    s.grandResets = obj.GrandResets;
    std::memcpy(s.grandResetBonus, obj.GrandResetBonus, sizeof(s.grandResetBonus));
    s.customQuest = obj.CustomQuestActive;
    s.giftItem = obj.GiftItemFlag;
    s.autoReset = obj.AutoReset;
    s.dailyQuestNumber = obj.DailyQuestNumber;
    s.dailyQuestState = obj.DailyQuestState;
    s.dailyQuestKills = s.dailyQuestKillsCopy = obj.DailyQuestKills;
}

bool SavedForMoveAlready(const OBJECT_DATA& obj, int index)
{
    if (obj.MapServerMoveSaved != 1)
        return false;
    gLog.LogAddColor(LOG_RED, "[MapServerMng] GJSetCharacterInfo() - Inventory Already Saved [%s][%s] (%d)",
                     obj.AccountID, obj.Name, index);
    return true;
}

namespace
{
// False, with its line, for an object saved for its map-server move already; a save for the move is the last.
bool MaySave(OBJECT_DATA& obj, int index, int mapServerMove)
{
    if (SavedForMoveAlready(obj, index))
        return false;
    if (mapServerMove == 1)
    {
        obj.MapServerMoveSaved = 1;
        gLog.LogAddColor(kMoveSaveColour,
                         "[MapServerMng][%s][%s] GJSetCharacterInfo() - MapServerMove Character Save Start (%d)",
                         obj.AccountID, obj.Name, index);
    }
    if (WarehouseWindowOpen(obj))
        GDSetWarehouseList(index);
    return true;
}

// What a character save sends besides the character itself.
void SendSavesBesideTheCharacter(OBJECT_DATA& obj, int index)
{
    gObjLogInventoryItems(&obj, 0);
    gObjLogCharInfoSave(&obj);
    GDSetPetItemInfo(index, 0);
    gMomentCharacterSaveDue.Raise(obj, index);
}

// A save while the storage link is down waits in the save queue, one of each record: none is refused.
bool SendCharacterSave(const void* frame, int size, const OBJECT_DATA& obj)
{
    if (KestrinSaveSend(frame, size, obj.Name))
        return true;
    gLog.LogAddColor(LOG_RED, "%s Character data save fail", obj.Name);
    return false;
}
} // namespace

int GJSetCharacterInfo(OBJECT_DATA* lpObj, int index, int mapServerMove)
{
    if (lpObj == nullptr || !gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& obj = *lpObj;
    if (!MaySave(obj, index, mapServerMove))
        return 0;
    auto save = std::make_unique<KM::CharacterSave>();
    BuildCharacterSave(obj, *save);
    if (!SendCharacterSave(save.get(), static_cast<int>(sizeof(*save)), obj))
        return 0;
    SendSavesBesideTheCharacter(obj, index);
    return 1;
}

int GJSetCharacterMoveInfo(OBJECT_DATA& obj, int index, uint32_t ticket)
{
    if (!gObjIndexInRange(index) || !MaySave(obj, index, 1))
        return 0;
    // The other saves go first: once the answer says the character is stored, they have reached the storage
    // service too, ahead of every load of the next server.
    SendSavesBesideTheCharacter(obj, index);
    auto save = std::make_unique<KM::CharacterMoveSave>();
    std::memset(save.get(), 0, sizeof(*save));
    save->h.set(KM::kCharMoveSave, sizeof(*save));
    save->index = static_cast<uint16_t>(index);
    save->ticket = ticket;
    BuildCharacterSave(obj, save->save);
    return SendCharacterSave(save.get(), static_cast<int>(sizeof(*save)), obj) ? 1 : 0;
}

int GJSetCharacterPairInfo(OBJECT_DATA& first, OBJECT_DATA& second)
{
    OBJECT_DATA* sides[2] = {&first, &second};
    const bool together = &first != &second && first.MapServerMoveSaved != 1 && second.MapServerMoveSaved != 1 &&
                          gObjIndexInRange(first.m_Index) && gObjIndexInRange(second.m_Index);
    if (!together)
    {
        int saved = 1;
        for (OBJECT_DATA* side : sides)
            saved &= GJSetCharacterInfo(side, side->m_Index, 0);
        return saved;
    }
    for (OBJECT_DATA* side : sides)
        MaySave(*side, side->m_Index, 0);
    auto pair = std::make_unique<KM::CharacterSavePair>();
    std::memset(pair.get(), 0, sizeof(*pair));
    pair->h.set(KM::kCharSavePair, sizeof(*pair));
    BuildCharacterSave(first, pair->first);
    BuildCharacterSave(second, pair->second);
    // It writes both characters whole: their older saves still waiting are needless behind it.
    if (!KestrinSaveSend(pair.get(), sizeof(*pair), ""))
    {
        gLog.LogAddColor(LOG_RED, "%s %s Character data save fail", first.Name, second.Name);
        return 0;
    }
    for (OBJECT_DATA* side : sides)
        SendSavesBesideTheCharacter(*side, side->m_Index);
    return 1;
}

void GJSaveHandOver(int giverIndex, const char* giverName, int takerIndex)
{
    if (!gObjIsUserIndex(takerIndex))
        return;
    OBJECT_DATA& taker = gObj[takerIndex];
    const bool giverHere = giverIndex != takerIndex && gObjIsUserIndex(giverIndex) &&
                           gObj[giverIndex].Connected == PLAYER_PLAYING &&
                           std::strncmp(gObj[giverIndex].Name, giverName, sizeof(gObj[giverIndex].Name) - 1) == 0;
    if (giverHere)
        GJSetCharacterPairInfo(gObj[giverIndex], taker);
    else
        GJSetCharacterInfo(&taker, takerIndex, 0);
}

void GDInventorySaveSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->pInventory == nullptr)
        return;
    auto save = std::make_unique<KM::InventorySave>();
    std::memset(save.get(), 0, sizeof(*save));
    save->h.set(KM::kInventorySave, sizeof(*save));
    PutField(save->name, lpObj->Name);
    ItemListToDbBytes(save->inventory, lpObj->pInventory, INVENTORY_SIZE);
    KestrinSaveSend(save.get(), sizeof(*save), lpObj->Name);
}
