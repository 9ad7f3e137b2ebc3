#include "world/handlers/client/item_use.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/calc_character.h"
#include "world/combat/fruit.h"
#include "world/crafting/item_upgrade_jewels.h"
#include "world/crafting/lucky_item_system.h"
#include "world/economy/mastery_item_change_option.h"
#include "world/items/pickaxe_repair.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/kalima_gate.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/quests/quest_script_binding.h"
#include "world/items/custom_jewels.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_add_option.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/data/experience.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/objects/warp_rules.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/quests/quest_exp_info.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/social/new_pvp.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace
{
#pragma pack(push, 1)
struct PMSG_USEITEM // 26
{
    PBMSG_HEAD h;
    uint8_t inventoryPos;
    uint8_t invenrotyTarget;
    uint8_t btItemUseType; // stat fruits: 0 add, other values remove
};
#pragma pack(pop)
static_assert(sizeof(PMSG_USEITEM) == 6);

constexpr int kLastBagPosition = 203;
constexpr const char* kSource = "item_use.cpp";
constexpr int kBuffNoItemUse = 98;
constexpr int kMaxInventoryExpansion = 2;
constexpr int kExpPotionLevelLimit = 400;
constexpr int kMasterLevelLimit = 420;
constexpr int kQuestItemUsable = 64;
constexpr uint8_t kNoSavedPoint = 255;

bool InCodes(int code, int category, int first, int last)
{
    return code >= ItemCode(category, first) && code <= ItemCode(category, last);
}

bool OnMaps(int map, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [first, last] : ranges)
        if (map >= first && map <= last)
            return true;
    return false;
}

// One request: the user, the two positions and the use type.
struct Use
{
    OBJECT_DATA& o;
    int index;
    int source;
    int target;
    uint8_t type;
    CItem& item() const { return o.pInventory[source]; }
};

// The client restores the figures it had already changed.
void Refuse(const OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
}

void SendFailure(int index)
{
    GCInventoryItemDeleteSend(index, 0xFF, 1);
}

void UsedUp(const Use& u)
{
    gObjInventoryDeleteItem(u.index, u.source);
    GCInventoryItemDeleteSend(u.index, static_cast<uint8_t>(u.source), 1);
}

// One use: one count less, used up when none is left.
void OneUse(const Use& u)
{
    if (gObjInventoryItemDurabilityDown(u.index, u.source) == 0)
        UsedUp(u);
}

void SendExpansionResult(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x2B, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

// ---- the buff items -------------------------------------------------------------------------------------------

struct BuffItem
{
    int code;
    int buff;
    const char* log; // a line of the blessing items, else null
};

constexpr BuffItem kBuffItems[] = {
    {ItemCode(13, 43), 40, nullptr},
    {ItemCode(13, 44), 41, nullptr},
    {ItemCode(13, 45), 42, nullptr},
    {ItemCode(13, 81), 99, nullptr},
    {ItemCode(13, 82), 100, nullptr},
    {ItemCode(14, 46), 35, nullptr},
    {ItemCode(14, 47), 36, nullptr},
    {ItemCode(14, 48), 37, nullptr},
    {ItemCode(14, 49), 38, nullptr},
    {ItemCode(14, 50), 39, nullptr},
    {ItemCode(14, 85), 78, nullptr},
    {ItemCode(14, 86), 79, nullptr},
    {ItemCode(14, 87), 80, nullptr},
    {ItemCode(14, 224), 195, nullptr},
    {ItemCode(14, 225), 196, nullptr},
    {ItemCode(14, 226), 197, nullptr},
    {ItemCode(14, 263), 212, nullptr},
    {ItemCode(14, 264), 213, nullptr},
    {ItemCode(14, 371), 195, "[USE_ITEM][BUFFTYPE_BLESSINGOFLIGHT_BELONG_TO][EVENT] [%s][%s], ITEMTYPE:%d"},
    {ItemCode(14, 372), 213, "[USE_ITEM][BUFFTYPE_BLESSINGOFLIGHT_BELONG_TO_MIDDLE][EVENT] [%s][%s], ITEMTYPE:%d"},
    {ItemCode(14, 373), 212, "[USE_ITEM][BUFFTYPE_BLESSINGOFLIGHT_BELONG_TO_LOW][EVENT] [%s][%s], ITEMTYPE:%d"},
};

const BuffItem* FindBuffItem(int code)
{
    for (const BuffItem& b : kBuffItems)
        if (b.code == code)
            return &b;
    return nullptr;
}

bool UseBuffItem(const Use& u)
{
    const BuffItem* b = FindBuffItem(u.item().m_Code);
    if (b == nullptr)
        return false;
    const int code = u.item().m_Code;
    OneUse(u);
    gObjAddBuffEffectFromItem(&u.o, b->buff);
    if (b->log != nullptr)
        gLog.LogAdd(b->log, u.o.AccountID, u.o.Name, code);
    return true;
}

// ---- the rules that work on the target item ---------------------------------------------------------------------

// A rule of another subsystem applied with the source item to the target item: on success the source is used
// up and the target resent; on failure the request is refused (or nothing more happens).
void TargetRule(const Use& u, bool ok, bool refuseOnFailure)
{
    if (ok)
    {
        UsedUp(u);
        GCInventoryItemOneSend(u.index, u.target);
    }
    else if (refuseOnFailure)
        Refuse(u.o);
}

bool UseOnTarget(const Use& u)
{
    const int code = u.item().m_Code;
    if (code == ItemCode(14, 345))
    {
        if (g_MasteryItemChangeOption.MasteryItemOptionChange(u.index, u.source, u.target))
        {
            UsedUp(u);
            GCInventoryItemOneSend(u.index, u.target);
        }
        else
        {
            gLog.LogAdd("[MasteryItemChangeOption] MasteryItemOptionChange Fail [%s] [%s]", u.o.AccountID, u.o.Name);
            SendFailure(u.index);
        }
        return true;
    }
    if (InCodes(code, 14, 500, 506))
        g_NewJewels.UseJewel(u.index, u.source, u.target);
    else if (g_ItemUpgradeJewels.IsUpgradeJewel(code))
        g_ItemUpgradeJewels.UseJewel(u.index, u.source, u.target);
    else if (gJewelOfHarmonySystem.IsRefiningStone(code))
        TargetRule(u, gJewelOfHarmonySystem.SmeltItem(u.index, u.source, u.target) == 1, true);
    else if (code == ItemCode(12, 30))
        TargetRule(u, gObjPickaxeBundleRepair(u.index, u.source, u.target) == 1, false);
    else if (code == ItemCode(14, 160))
        TargetRule(u, g_LuckyItemSystem.RepairLuckyItem(u.index, u.source, u.target), true);
    else if (code == ItemCode(14, 161))
        TargetRule(u, gJewelOfHarmonySystem.StrengthenLuckyItem(u.index, u.source, u.target) == 1, true);
    else if (code == ItemCode(14, 209))
        TargetRule(u, gPentagramSystem.AddTradeCountStamp(u.index, u.source, u.target) == 1, true);
    else
        return false;
    return true;
}

// ---- experience potions -------------------------------------------------------------------------------------

constexpr std::array<int, 4> kExpPotions = {ItemCode(14, 269), ItemCode(14, 270), ItemCode(14, 271), ItemCode(14, 272)};
constexpr std::array<int, 6> kMasterExpPotions = {ItemCode(14, 273), ItemCode(14, 274), ItemCode(14, 275),
                                                  ItemCode(14, 276), ItemCode(14, 279), ItemCode(14, 280)};

template <size_t N>
int PotionSlot(const std::array<int, N>& codes, int code)
{
    for (size_t i = 0; i < N; ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return -1;
}

void PotionUsedUp(const Use& u)
{
    UsedUp(u);
    GCInventoryItemOneSend(u.index, u.target);
}

void UseExpPotion(const Use& u, int slot)
{
    OBJECT_DATA& o = u.o;
    if (gConfigArdo.EnableNormalExpPotion == 0)
    {
        GCNoticeSend("NormalExp Potion is disable.!", u.index, 1);
        return;
    }
    if (o.Level >= kExpPotionLevelLimit)
    {
        if (o.ChangeUp >= 2)
            gLog.LogAdd("[USE_EXPITEM] Name: %s Fail...Only Use Normal Level", o.Name);
        return;
    }
    const int amount = gConfigArdo.NormalExpPotion[slot];
    o.Experience += static_cast<uint32_t>(amount);
    if (gObjCheckLevelUp(&o, amount, 0, "EXP POTION") == 1)
        GCKillExpSend(u.index, -1, static_cast<uint32_t>(amount), 0, 0);
    PotionUsedUp(u);
    gLog.LogAdd("[USE_EXPITEM] Name: %s AddExp:%d Success", o.Name, amount);
}

void UseMasterExpPotion(const Use& u, int slot)
{
    OBJECT_DATA& o = u.o;
    if (gConfigArdo.EnableMasterExpPotion == 0)
    {
        GCNoticeSend("MasterExp Potion is disable.!", u.index, 1);
        return;
    }
    if (o.Level < kExpPotionLevelLimit || o.ChangeUp < 2)
    {
        gLog.LogAdd("[USE_EXPITEM_ML] Name: %s Fail...Only Use Master Level", o.Name);
        return;
    }
    if (o.mLevel >= kMasterLevelLimit)
        return;
    const int amount = gConfigArdo.MasterExpPotion[slot];
    o.mlExperience += amount;
    if (gObjCheckLevelUp(&o, amount, 0, "MASTER EXP POTION") == 1)
        GCKillExpSend(u.index, -1, static_cast<uint32_t>(amount), 0, 0);
    PotionUsedUp(u);
    gLog.LogAdd("[USE_EXPITEM_ML] Name: %s AddMasterExp:%d Success", o.Name, amount);
}

// ---- the return scroll --------------------------------------------------------------------------------------

// The gate a return scroll leads to from a map; 0 stays, -1 on the castle map (decided by the siege).
struct ReturnGate
{
    std::initializer_list<std::pair<int, int>> maps;
    int gate;
};

int ReturnGateOf(int map)
{
    static const ReturnGate kGates[] = {
        {{{2, 2}, {11, 29}, {36, 36}, {52, 53}, {62, 62}, {69, 72}}, 22},
        {{{3, 3}, {33, 34}}, 27},
        {{{4, 4}}, 42},
        {{{7, 7}}, 49},
        {{{8, 8}}, 57},
        {{{41, 42}}, 114},
        {{{45, 51}, {82, 90}}, 267},
        {{{56, 56}}, 273},
        {{{57, 58}}, 287},
        {{{79, 79}, {97, 97}}, 333},
        {{{63, 63}}, 294},
        {{{64, 64}}, 17},
        {{{6, 6}}, 0},
    };
    for (const ReturnGate& g : kGates)
        if (OnMaps(map, g.maps))
            return g.gate;
    return 17;
}

int CastleReturnGate(int index)
{
    // During the battle the defending side returns inside; outside it the owner's guild and union do.
    const bool inside = g_CastleSiege.State == CASTLESIEGE_STATE_STARTSIEGE
                            ? gObj[index].CastleSide == 1
                            : g_CastleSiege.CheckCastleOwnerMember(index) == 1 ||
                                  g_CastleSiege.CheckCastleOwnerUnionMember(index) == 1;
    return inside ? 101 : 100;
}

void UseReturnScroll(const Use& u)
{
    OBJECT_DATA& o = u.o;
    const char* address = o.lpUserData != nullptr ? o.lpUserData->IpAddress : "";
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        gLog.LogAdd("[UBF][Return Scroll] [%s][%s][%s] - No Available", o.AccountID, o.Name, address);
        return;
    }
    gLog.LogAdd("[Using Item] [Return Scroll] [%s][%s] - Current Map:[%d]", o.AccountID, o.Name, o.MapNumber.Value());
    const int map = o.MapNumber;
    if (OnMaps(map, {{11, 17}, {52, 52}}))
        g_BloodCastle.UserLeaves(u.index);
    if (OnMaps(map, {{45, 50}}))
        g_IllusionTempleEvent.DropRelicsItem(map, u.index);
    if (o.m_IfState.use != 0 && o.m_IfState.type == 3)
    {
        o.m_IfState.use = 0;
        o.m_IfState.state = 0;
        o.m_IfState.type = 0;
        o.TargetNpcNumber = -1;
    }
    UsedUp(u);
    if (rules::IsCastleSiegeServer() && map == 30)
    {
        gObjMoveGate(u.index, CastleReturnGate(u.index));
        return;
    }
    const int gate = ReturnGateOf(map);
    if (map == 64)
        g_NewPVP.CancelOnExit(&o);
    if (gate != 0)
        gObjMoveGate(u.index, gate);
}

// ---- saved points ------------------------------------------------------------------------------------------

void SendSavedPointMove(int index, uint8_t kind)
{
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, kind, 0, 0};
    ClientPacketSend(index, frame, sizeof(frame));
}

// Moves to a saved point (map, x, y; the map becomes 255 after the move); false when the rules refuse.
bool MoveToSavedPoint(const Use& u, uint16_t& map, int16_t x, int16_t y, uint8_t kind, bool battleZoneRule)
{
    OBJECT_DATA& o = u.o;
    if (!CMoveCommand::CheckMapEquipment(u.index, map) || map > 116 ||
        (battleZoneRule && g_GensSystem.IsMapBattleZone(o.MapNumber)))
        return false;
    gObjTeleport(u.index, map, x, y);
    UsedUp(u);
    SendSavedPointMove(u.index, kind);
    map = kNoSavedPoint;
    return true;
}

void UseSavedPointItem(const Use& u, bool first)
{
    OBJECT_DATA& o = u.o;
    if (!first)
    {
        if (o.SavedPointMap != kNoSavedPoint)
            MoveToSavedPoint(u, o.SavedPointMap, o.SavedPointX, o.SavedPointY, 60, true);
        return;
    }
    if (o.FirstSavedPointMap != kNoSavedPoint)
    {
        MoveToSavedPoint(u, o.FirstSavedPointMap, o.FirstSavedPointX, o.FirstSavedPointY, 61, false);
        return;
    }
    if (gObjInventoryItemDurabilityDown(u.index, u.source) == 0)
    {
        UsedUp(u);
        return;
    }
    o.FirstSavedPointMap = o.MapNumber;
    o.FirstSavedPointX = o.X;
    o.FirstSavedPointY = o.Y;
}

// ---- master skill resets ------------------------------------------------------------------------------------

struct MasterReset
{
    int codes[2];
    int treeType;
    const char* log;
};

constexpr MasterReset kMasterResets[] = {
    {{ItemCode(13, 152), ItemCode(13, 156)}, 1, "[MasterLevelSkill Reset] - Passive (%d)"},
    {{ItemCode(13, 153), ItemCode(13, 157)}, 2, "[MasterLevelSkill Reset] - Strengthen Skill (%d)"},
    {{ItemCode(13, 154), ItemCode(13, 158)}, 3, "[MasterLevelSkill Reset] - Enhance Attack/Defense (%d)"},
    {{ItemCode(13, 155), ItemCode(13, 159)}, 0, "[MasterLevelSkill Reset] - All (%d)"},
};

// True when the user holds a master skill of the tree type (1-3).
bool HoldsMasterSkillOfType(OBJECT_DATA& o, int treeType)
{
    if (o.Magic == nullptr)
        return false;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = o.Magic[slot];
        if (m.IsMagic() && gMasterLevelSkillTreeSystem.IsMasterSkill(m.m_Skill) >= 0 &&
            gMasterLevelSkillTreeSystem.IsSkillInTreeType(o.Class, m.m_Skill, treeType - 1))
            return true;
    }
    return false;
}

bool UseMasterReset(const Use& u)
{
    const int code = u.item().m_Code;
    for (const MasterReset& r : kMasterResets)
    {
        if (code != r.codes[0] && code != r.codes[1])
            continue;
        if (r.treeType != 0 && !HoldsMasterSkillOfType(u.o, r.treeType))
        {
            GCNoticeSend(gLanguage.GetText(526), u.index, 1);
            return true;
        }
        // The reset refunds the points and begins the close back to the character selection itself.
        gMasterLevelSkillTreeSystem.ResetMasterSkills(u.index, r.treeType);
        gLog.LogAdd(r.log, u.index);
        UsedUp(u);
        return true;
    }
    return false;
}

// ---- skill books ------------------------------------------------------------------------------------------

bool IsSkillBook(int code)
{
    return code / 512 == 15 || InCodes(code, 12, 7, 24) || code == ItemCode(12, 35) || InCodes(code, 12, 44, 48) ||
           InCodes(code, 12, 271, 277) || InCodes(code, 12, 289, 293) || InCodes(code, 12, 295, 300) ||
           code == ItemCode(12, 303) || code == ItemCode(12, 305);
}

int BookRequirement(int code, int own, std::initializer_list<std::pair<int, int>> special)
{
    for (const auto& [book, need] : special)
        if (book == code)
            return need;
    return own;
}

int ClassQuestState(const OBJECT_DATA& o, int quest)
{
    return (o.ClassQuest[quest / 4] >> ((quest % 4) * 2)) & 3;
}

void UseSkillBook(const Use& u)
{
    OBJECT_DATA& o = u.o;
    const CItem& book = u.item();
    const int code = book.m_Code;
    const int strength = BookRequirement(code, book.m_RequireStrength,
                                         {{ItemCode(12, 273), 300},
                                          {ItemCode(12, 274), 150},
                                          {ItemCode(12, 276), 200},
                                          {ItemCode(12, 289), 1172},
                                          {ItemCode(12, 297), 1055},
                                          {ItemCode(12, 298), 1055},
                                          {ItemCode(12, 303), 717},
                                          {ItemCode(12, 16), 596}});
    const int dexterity = BookRequirement(code, book.m_RequireDexterity,
                                          {{ItemCode(12, 273), 300},
                                           {ItemCode(12, 271), 150},
                                           {ItemCode(12, 276), 200},
                                           {ItemCode(12, 293), 1302},
                                           {ItemCode(12, 305), 987}});
    const bool levelOk = !InCodes(code, 12, 8, 24) || EquipRequirementLevel(o) >= book.m_RequireLevel;
    if (o.Strength + o.AddStrength < strength || o.Dexterity + o.AddDexterity < dexterity ||
        (code == ItemCode(15, 18) && ClassQuestState(o, 1) != 2) || !levelOk)
    {
        Refuse(o);
        return;
    }
    int skill = 0;
    const int position =
        book.IsClass(o.Class, o.ChangeUp) == 0 ? -1 : gObjMagicAddFromItem(&o, code / 512, code % 512, book.m_Level, skill);
    if (position < 0)
    {
        SendFailure(u.index);
        return;
    }
    GCSkillAddSend(u.index, static_cast<uint8_t>(position), skill, static_cast<uint8_t>(book.m_Level));
    UsedUp(u);
}

// ---- the rest by item code --------------------------------------------------------------------------------

bool IsPotion(int code)
{
    return InCodes(code, 14, 0, 6) || InCodes(code, 14, 35, 40) || code == ItemCode(14, 70) ||
           code == ItemCode(14, 71) || code == ItemCode(14, 133);
}

void UseAntidote(const Use& u)
{
    OneUse(u);
    if (gObjHasBuffEffect(&u.o, 55))
    {
        gObjRemoveBuffEffect(&u.o, 55);
        GCMagicCancelSend(&u.o, 1);
    }
    if (gObjHasBuffEffect(&u.o, 56))
    {
        gObjRemoveBuffEffect(&u.o, 56);
        GCMagicCancelSend(&u.o, 7);
    }
}

void UsePeriodBuff(const Use& u)
{
    const ItemAddOptionEntry* option = gItemAddOption.GetAddOption(u.item().m_Code);
    if (option == nullptr)
    {
        Refuse(u.o);
        return;
    }
    gPeriodItemEx.AddPeriodItem(&u.o, u.item().m_Code, u.item().m_Serial, option->Time);
    OneUse(u);
}

void UseInventoryExpansion(const Use& u)
{
    OBJECT_DATA& o = u.o;
    if (o.InventoryExpansion >= kMaxInventoryExpansion)
    {
        Refuse(o);
        SendExpansionResult(u.index, 0);
        return;
    }
    ++o.InventoryExpansion;
    GDReqSetExpansion(u.index, 1, o.InventoryExpansion);
    UsedUp(u);
    SendExpansionResult(u.index, 1);
}

void UseWarehouseExpansion(const Use& u)
{
    OBJECT_DATA& o = u.o;
    if (o.WarehouseExpansion != 0)
        return;
    UsedUp(u);
    GDReqSetExpansion(u.index, 2, 1);
    SendExpansionResult(u.index, 1);
    o.WarehouseExpansion = 1;
}

void UseStatFruit(const Use& u)
{
    const CItem& item = u.item();
    bool done;
    if (item.m_Code == FRUIT_ITEM_CODE)
    {
        const int code = FruitStatCode(item.m_Level);
        done = u.type == 0 ? gFruit.UseAddFruit(&u.o, code) : gFruit.UseSubFruit(&u.o, code);
    }
    else
        done = gFruit.UseSubFruitAmount(&u.o, item.m_Code - FRUIT_REDUCTION_FIRST,
                                        static_cast<int>(item.m_Durability * 10));
    if (done)
    {
        gObjInventoryDeleteItem(u.index, u.source);
        GCInventoryItemDeleteSend(u.index, static_cast<uint8_t>(u.source), 1);
    }
}

void UseKalimaTicket(const Use& u)
{
    OBJECT_DATA& o = u.o;
    if (OnMaps(o.MapNumber, {{24, 29}, {36, 36}}))
        return;
    const int x = o.X + rand() % 6 - 2;
    const int y = o.Y + rand() % 6 - 2;
    const int level = CKalimaGate::GetUserKalimaLevel(u.index) + 1;
    if (CKalimaGate::CreateKalimaGate(u.index, level, x, y) == 1)
    {
        OneUse(u);
        gLog.LogAdd("[PCS] Use Free Kalima Ticket Success");
    }
    else
        gLog.LogAdd("[PCS] Use Free Kalima Ticket Failed");
}

void UsePkClear(const Use& u)
{
    OBJECT_DATA& o = u.o;
    if (o.PkLevel >= 4 && o.PkLevel <= 6)
        --o.PkLevel;
    GCPkLevelSend(u.index, o.PkLevel);
    OneUse(u);
    gLog.LogAdd("[PCS] [%s][%s] Use PK Clear Item", o.AccountID, o.Name);
}

void UseSiegePotion(const Use& u)
{
    OBJECT_DATA& o = u.o;
    const int level = u.item().m_Level;
    const long long serial = static_cast<long long>(u.item().m_Serial);
    OneUse(u);
    const CItem& left = u.item();
    const int uses = left.IsItem() ? static_cast<int>(left.m_Durability) : 0;
    const GUILD_DATA* guild = o.lpUserData != nullptr ? o.lpUserData->lpGuild : nullptr;
    if (guild != nullptr)
        gLog.LogAdd("[CastleSiege] Using CastleSiege Potion Lv[%d]/Si[%lld]/Dur[%d] - [%s][%s] - (Guild : %s)", level,
                    serial, uses, o.AccountID, o.Name, guild->Name);
    else
        gLog.LogAdd("[CastleSiege] Using CastleSiege Potion Lv[%d]/Si[%lld]/Dur[%d] - [%s][%s]", level, serial, uses,
                    o.AccountID, o.Name);
    if (level == 0 || level == 1)
        gObjUseSiegePotion(u.index, level);
}

void UseQuestItem(const Use& u)
{
    OBJECT_DATA& o = u.o;
    const int code = u.item().m_Code;
    if (!g_QuestExpInfo.CheckQuestItemInfo(code, kQuestItemUsable))
    {
        gLog.LogAdd("error-L3 : %s return %s %d %d %s", o.Name, kSource, __LINE__, u.source, ItemAttribute[code].Name);
        Refuse(o);
        return;
    }
    const int quest = g_QuestExpInfo.QuestItemQuestNumber(code);
    if (gQuestLuaHost.GetLua() == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    int result = 0;
    luacall_Generic_Call(gQuestLuaHost, "ItemUseQuest", "ii>i", u.index, quest, &result);
    if (result != 0)
        UsedUp(u);
}

// The common checks of every use; false stops the request (with its answer or log).
bool PassesCommonChecks(const Use& u, int targetPosition)
{
    OBJECT_DATA& o = u.o;
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
    {
        Refuse(o);
        gObjSendFormattedNotice(u.index, "%s", gLanguage.GetText(822));
        return false;
    }
    if (o.CloseType != 255)
    {
        Refuse(o);
        return false;
    }
    if (!gObjFixInventoryPointer(u.index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGUseItemRecv() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return false;
    }
    if (gObjHasBuffEffect(&o, kBuffNoItemUse))
    {
        GCNoticeSend(gLanguage.GetText(319), u.index, 1);
        return false;
    }
    if (u.source > kLastBagPosition)
    {
        gLog.LogAdd("error: Location is over the range %s/%d", kSource, __LINE__);
        Refuse(o);
        gLog.LogAdd("[%s][%s] CGUseItemRecv()_Inventory return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return false;
    }
    if (u.source == targetPosition)
    {
        Refuse(o);
        gLog.LogAdd("error-L1 : [%s][%s] CGUseItemRecv()_Pos return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return false;
    }
    GCCharacterInfoRefreshSend(&o);
    const CItem& item = u.item();
    if (!item.IsItem())
    {
        Refuse(o);
        gLog.LogAdd("error-L3 : %s return %s %d %d", o.Name, kSource, __LINE__, u.source);
        return false;
    }
    if (IsSerialZeroItemBlocked(item) != 0)
    {
        gObjSendFormattedNotice(u.index, "%s", gLanguage.GetText(261));
        Refuse(o);
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [UseItem] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                    ItemAttribute[item.m_Code].Name, u.source);
        return false;
    }
    if (gObjInventoryCheckSerialDuplicate(u.index, item.m_Serial) == 0)
    {
        Refuse(o);
        gLog.LogAdd("error-L2 : CopyItem [%s][%s] return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return false;
    }
    if (item.m_SerialFlag != 0 && (o.PenaltyMask & (4 | 8)) != 0)
    {
        Refuse(o);
        return false;
    }
    return true;
}

void Dispatch(const Use& u)
{
    const int code = u.item().m_Code;
    if (IsPotion(code))
    {
        if (gConfigArdo.PotionUse(&u.o, &u.item()))
            OneUse(u);
        return;
    }
    if (code == ItemCode(14, 8))
        return UseAntidote(u);
    if (UseBuffItem(u))
        return;
    if (InCodes(code, 14, 78, 82))
        return UsePeriodBuff(u);
    if (const int slot = PotionSlot(kExpPotions, code); slot >= 0)
        return UseExpPotion(u, slot);
    if (const int slot = PotionSlot(kMasterExpPotions, code); slot >= 0)
        return UseMasterExpPotion(u, slot);
    if (UseOnTarget(u))
        return;
    if (code == ItemCode(14, 10))
        return UseReturnScroll(u);
    if (code == ItemCode(14, 162))
        return UseInventoryExpansion(u);
    if (code == ItemCode(14, 163))
        return UseWarehouseExpansion(u);
    if (UseMasterReset(u))
        return;
    if (code == FRUIT_ITEM_CODE || (code >= FRUIT_REDUCTION_FIRST && code <= FRUIT_REDUCTION_LAST))
        return UseStatFruit(u);
    if (code == ItemCode(13, 48))
        return UseKalimaTicket(u);
    if (code == ItemCode(13, 60))
        return UsePkClear(u);
    if (code == ItemCode(13, 69) || code == ItemCode(13, 70))
        return UseSavedPointItem(u, code == ItemCode(13, 70));
    if (code == ItemCode(14, 7))
        return UseSiegePotion(u);
    if (code == ItemCode(14, 9))
    {
        const int level = u.item().m_Level;
        UsedUp(u);
        gObjSpecialPotionStart(&u.o, level);
        return;
    }
    if (code == ItemCode(14, 20))
    {
        if (u.item().m_Level != 0)
            return;
        UsedUp(u);
        gObjSpecialPotionStart(&u.o, 2);
        return;
    }
    if (IsSkillBook(code))
        return UseSkillBook(u);
    UseQuestItem(u);
}
} // namespace

void CGUseItemRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_USEITEM>(packet, length, index, "CGUseItemRecv");
    if (request == nullptr || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.pInventory == nullptr)
        return;
    const Use u{o, index, request->inventoryPos, request->invenrotyTarget, request->btItemUseType};
    if (!PassesCommonChecks(u, request->invenrotyTarget))
        return;
    Dispatch(u);
}
