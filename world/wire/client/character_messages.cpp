#include "world/wire/client/character_messages.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/wire/item_encoding.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/data/experience.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/pet_window_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/appearance_sizes.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"

#include <cstring>
#include <vector>

namespace
{
#pragma pack(push, 1)
// F3 30 in both directions.
struct PMSG_OPTION_DATA
{
    PBMSG_HEAD2 h;
    uint8_t SkillKey[20];
    uint8_t GameOption;
    uint8_t QkeyDefine;
    uint8_t WkeyDefine;
    uint8_t EkeyDefine;
    uint8_t ChatWindow;
    uint8_t RkeyDefine;
    uint8_t Gap[2];
    uint8_t QWERLevel[4]; // the client's copy high byte first; ours little-endian
};
static_assert(sizeof(PMSG_OPTION_DATA) == 36);
#pragma pack(pop)

constexpr int kMaxFruitLevel = 400;
constexpr COLORREF kOptionColour = RGB(127, 255, 212);

bool IsUserObject(int index)
{
    return gObjIndexInRange(index) && gObj[index].Type == OBJ_USER;
}

int FruitLimit(OBJECT_DATA* lpObj)
{
    if (lpObj->Level < 1 || lpObj->Level > kMaxFruitLevel)
        return 0;
    return gMomentMaxFruitPoint.Ask(lpObj).value_or(0);
}

// One entry of the skill messages: position, number, level byte.
void PutSkillEntry(std::vector<uint8_t>& frame, int position, int skill, uint8_t levelByte)
{
    frame.push_back(static_cast<uint8_t>(position));
    frame.push_back(static_cast<uint8_t>(skill & 0xFF));
    frame.push_back(static_cast<uint8_t>((skill >> 8) & 0xFF));
    frame.push_back(levelByte);
}

void SendSkillFrame(int index, std::vector<uint8_t>& frame, uint8_t countByte)
{
    frame[5] = countByte;
    PutBE16(frame.data() + 1, static_cast<int>(frame.size()));
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

std::vector<uint8_t> SkillFrameHead()
{
    return {0xC2, 0, 0, 0xF3, 0x11, 0, 0};
}

void SkillOneSend(int index, uint8_t marker, uint8_t position, int skill, uint8_t level)
{
    std::vector<uint8_t> frame = SkillFrameHead();
    PutSkillEntry(frame, position, skill, static_cast<uint8_t>(level << 3));
    SendSkillFrame(index, frame, marker);
}

bool IsListedSkill(OBJECT_DATA* lpObj, const CMagicInf& slot)
{
    if (!slot.IsMagic())
        return false;
    const int skill = slot.m_Skill;
    if (skill <= 799 && gMagicDamage.GetSkillUseType(skill) == 3)
        return false;
    if (!gMomentSkillUsableByWeapon.Ask(lpObj, skill).has_value())
        return false;
    if (gMomentHasMasterSkillOfBrand.Ask(lpObj, skill).value_or(false))
        return false;
    return slot.m_Superseded == 0;
}

// An item skill whose ordinary form both hand weapons carry.
bool CarriedByBothHands(OBJECT_DATA* lpObj, int skill)
{
    if (skill <= 799 && !gMagicDamage.IsItemSkill(skill))
        return false;
    if (lpObj->pInventory == nullptr)
        return false;
    const int normal = gMomentNormalBrandOfSkill.Ask(skill).value_or(0);
    return gMomentItemSkill.Ask(lpObj->pInventory[0]).value_or(0) == normal &&
           gMomentItemSkill.Ask(lpObj->pInventory[1]).value_or(0) == normal;
}
} // namespace

void GCLevelUpSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const int maxLife = static_cast<int>(o.MaxLife + o.AddLife);
    const int maxMana = static_cast<int>(o.MaxMana + o.AddMana);
    const int limit = FruitLimit(lpObj);
    uint8_t frame[32] = {0xC1, 0x20, 0xF3, 0x05};
    PutLE16(frame + 4, o.Level);
    PutLE16(frame + 6, o.LevelUpPoint);
    PutLE16(frame + 8, maxLife);
    PutLE16(frame + 10, maxMana);
    PutLE16(frame + 12, o.MaxShield + o.AddShield);
    PutLE16(frame + 14, o.MaxBP + o.AddBP);
    PutLE16(frame + 16, o.FruitAddPoint);
    PutLE16(frame + 18, limit);
    PutLE16(frame + 20, o.FruitSubPoint);
    PutLE16(frame + 22, limit);
    PutLE32(frame + 24, static_cast<uint32_t>(maxLife));
    PutLE32(frame + 28, static_cast<uint32_t>(maxMana));
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
    GCObjectEffectSend(o.m_Index, 16);
}

void GCInventoryItemOneSend(int index, int position)
{
    if (!IsUserObject(index) || position < 0 || position >= INVENTORY_SIZE)
        return;
    const OBJECT_DATA& o = gObj[index];
    if (o.pInventory == nullptr || !o.pInventory[position].IsItem())
        return;
    uint8_t frame[17] = {0xC1, 0x11, 0xF3, 0x14, static_cast<uint8_t>(position)};
    ItemInfoEncode(frame + 5, o.pInventory[position]);
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCPkLevelSend(int index, uint8_t pkLevel)
{
    if (!gObjIndexInRange(index))
        return;
    uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x08};
    PutBE16(frame + 4, index);
    frame[6] = pkLevel;
    ClientPacketSend(index, frame, sizeof(frame));
    GCSendToViewportUsers(&gObj[index], frame, sizeof(frame));
}

void GCSkillAddSend(int index, uint8_t position, int skill, uint8_t level)
{
    SkillOneSend(index, 0xFE, position, skill, level);
}

void GCSkillDeleteSend(int index, uint8_t position, int skill, uint8_t level)
{
    SkillOneSend(index, 0xFF, position, skill, level);
}

void GCSkillListSend(int index)
{
    if (!IsUserObject(index) || gObj[index].Magic == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    std::vector<uint8_t> frame = SkillFrameHead();
    int count = 0;
    for (int position = 0; position < MAX_MAGIC; ++position)
    {
        const CMagicInf& slot = o.Magic[position];
        if (!IsListedSkill(&o, slot))
            continue;
        const uint8_t levelByte = static_cast<uint8_t>((slot.m_Level << 3) | (slot.m_Skill & 0x07));
        PutSkillEntry(frame, position, slot.m_Skill, levelByte);
        ++count;
        if (CarriedByBothHands(&o, slot.m_Skill))
        {
            PutSkillEntry(frame, position + 1, slot.m_Skill, levelByte);
            ++count;
        }
    }
    SendSkillFrame(index, frame, static_cast<uint8_t>(count));
}

void GCAppearanceChangeSend(int index)
{
    if (!IsUserObject(index))
        return;
    // Built from what he wears now: a caller that changed the equipment has not always rebuilt it yet.
    gMomentAppearanceDue.Raise(index);
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[24] = {0xC1, 0x18, 0xF3, 0x13};
    PutBE16(frame + 4, index);
    std::memcpy(frame + 6, o.CharSet, APPEARANCE_SIZE);
    GCSendToViewportUsers(&o, frame, sizeof(frame));
}

void GCSummonLifePercentSend(int index, int maximum, int value)
{
    const int percent = maximum > 0 ? value * 100 / maximum : 0;
    const uint8_t frame[5] = {0xC1, 0x05, 0xF3, 0x20, static_cast<uint8_t>(percent)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCSkillKeyRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_OPTION_DATA>(packet, length, index, "GCSkillKeyRecv");
    if (request == nullptr || !gObjIsConnected(index) || gObj[index].Type != OBJ_USER)
        return;
    const OBJECT_DATA& o = gObj[index];
    if (o.lpUserData != nullptr && o.lpUserData->OptionDataUnread != 0)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%s] option data not saved: the stored one could not be read", o.AccountID,
                         o.Name);
        return;
    }
    const uint8_t changeSkin = o.lpUserData != nullptr ? o.lpUserData->EnableUseChangeSkin : 0;
    gLog.LogAddColor(kOptionColour,
                     "[GCSkillKeyRecv] Load: EnableUseChangeSkin:%d - PlayGuideLvl:%d - PlayGuideCheck:%d",
                     changeSkin, o.PlayGuideLvL, o.PlayGuideCheck);
    const int32_t qwerLevel = static_cast<int32_t>(
        (static_cast<uint32_t>(request->QWERLevel[0]) << 24) | (static_cast<uint32_t>(request->QWERLevel[1]) << 16) |
        (static_cast<uint32_t>(request->QWERLevel[2]) << 8) | request->QWERLevel[3]);
    GDOptionDataSave(o.Name, request->SkillKey, request->GameOption, request->QkeyDefine, request->WkeyDefine,
                     request->EkeyDefine, request->ChatWindow, request->RkeyDefine, qwerLevel, changeSkin,
                     o.PlayGuideLvL, o.PlayGuideCheck);
}

void GCOptionDataSend(int index, const uint8_t* skillKey, uint8_t gameOption, uint8_t qKey, uint8_t wKey, uint8_t eKey,
                      uint8_t chatWindow, uint8_t rKey, int32_t qwerLevel)
{
    PMSG_OPTION_DATA frame{};
    frame.h.set(0xF3, 0x30, sizeof(frame));
    if (skillKey != nullptr)
        std::memcpy(frame.SkillKey, skillKey, sizeof(frame.SkillKey));
    frame.GameOption = gameOption;
    frame.QkeyDefine = qKey;
    frame.WkeyDefine = wKey;
    frame.EkeyDefine = eKey;
    frame.ChatWindow = chatWindow;
    frame.RkeyDefine = rKey;
    PutLE32(frame.QWERLevel, static_cast<uint32_t>(qwerLevel));
    ClientPacketSend(index, &frame, sizeof(frame));
    gLog.LogAdd("Option Send %d %d %d %d %d %d", gameOption, qKey, wKey, eKey, rKey, qwerLevel);
}

void GCMoneySend(int index, uint32_t money)
{
    uint8_t frame[18] = {0xC3, 0x12, 0x22, 0xFE};
    PutBE32(frame + 6, money);
    ClientPacketSend(index, frame, sizeof(frame));
}
