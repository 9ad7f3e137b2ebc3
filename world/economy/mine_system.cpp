// The mining rules of MiningSystem.xml, the twinkle records and the two rolls.
#include "world/economy/mine_system.h"
#include "world/economy/xml_rows.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/base/random.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <pugixml.hpp>

CMineSystem g_MineSystem;

namespace
{
constexpr int kFirstTwinkleClass = 605;
constexpr int kLastTwinkleClass = 607;
constexpr int kLastTwinkleMap = 116;
constexpr uint8_t kRandomDir = 255;

bool IsTwinkleType(int type)
{
    return type >= kFirstTwinkleClass && type <= kLastTwinkleClass;
}

template <typename Visit> void ForEachChild(const pugi::xml_node& parent, const char* name, Visit visit)
{
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name))
        visit(n);
}

// A row of another type never matches a twinkle; it is reported and left out.
bool AcceptType(int type)
{
    if (IsTwinkleType(type))
        return true;
    gLog.MsgBox("[Mining System] Invalid Monster Index");
    return false;
}

void ReadRewards(const pugi::xml_node& section, std::vector<MINE_REWARD_INFO>& out)
{
    ForEachChild(section, "Twinkle", [&](const pugi::xml_node& n) {
        MINE_REWARD_INFO row;
        row.Type = static_cast<uint16_t>(RowInt(n, "Type"));
        row.Stage = RowInt(n, "Stage");
        row.NotifyItemCat = static_cast<uint16_t>(RowInt(n, "NotifyItemCat"));
        row.NotifyItemIndex = static_cast<uint16_t>(RowInt(n, "NotifyItemIndex"));
        row.JewelCount = RowInt(n, "JewelCount");
        ForEachChild(n, "Reward", [&](const pugi::xml_node& r) {
            row.Items.push_back({RowInt(r, "ItemCat"), RowInt(r, "ItemIndex"), RowInt(r, "ItemLevel"), RowInt(r, "ItemCount")});
        });
        if (AcceptType(RowInt(n, "Type")))
            out.push_back(std::move(row));
    });
}
} // namespace

void CMineSystem::LoadMiningSystem(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("Failed to load MiningSystem.xml file! (%s)", parsed.description());
        return;
    }
    success_.clear();
    pandoraSuccess_.clear();
    rewards_.clear();
    pandoraRewards_.clear();
    repair_.clear();
    spawns_.clear();
    mapNames_.clear();

    const pugi::xml_node root = doc.child("MiningSystem");
    const pugi::xml_node success = root.child("SuccessInfo");
    chanceStartValue_ = chanceStartValueCopy_ = RowInt(success, "ChanceStartValue");
    ForEachChild(success, "Twinkle", [&](const pugi::xml_node& n) {
        MINE_SUCCESS_INFO row;
        row.Type = RowInt(n, "Type");
        row.DurabilityDec = RowInt(n, "DurabilityDec");
        const char* rates[5] = {"Rate1", "Rate2", "Rate3", "Rate4", "Rate5"};
        for (int i = 0; i < 5; ++i)
            row.Rate[i] = RowInt(n, rates[i]);
        if (AcceptType(row.Type))
            success_[static_cast<uint16_t>(row.Type)] = row;
    });
    ReadRewards(root.child("RewardInfo"), rewards_);
    ReadRewards(root.child("PandoraRewardInfo"), pandoraRewards_);
    ForEachChild(root.child("PandoraSuccessInfo"), "Twinkle", [&](const pugi::xml_node& n) {
        pandoraSuccess_.push_back({static_cast<uint16_t>(RowInt(n, "Type")), RowInt(n, "Stage"), RowInt(n, "Rate")});
    });
    ForEachChild(root.child("MapName"), "Map", [&](const pugi::xml_node& n) {
        mapNames_[RowInt(n, "Number")] = n.attribute("Name").as_string();
    });
    const pugi::xml_node repair = root.child("RepairValue");
    const int maxValue = RowInt(repair, "MaxValue");
    ForEachChild(repair, "Repair", [&](const pugi::xml_node& n) {
        const MINE_REPAIR_VALUE row{static_cast<uint16_t>(RowInt(n, "ItemCat")), static_cast<uint16_t>(RowInt(n, "ItemIndex")),
                                    static_cast<uint16_t>(RowInt(n, "ItemLevel")), static_cast<uint16_t>(RowInt(n, "Value"))};
        if (row.Value > maxValue)
            gLog.MsgBox("[Mining System] The repair value is over the max repair value");
        repair_.push_back(row);
    });
    int number = 0;
    ForEachChild(root.child("Spot"), "Spawn", [&](const pugi::xml_node& n) {
        spawns_[number++] = MINE_SPAWN{static_cast<uint16_t>(RowInt(n, "Index")), static_cast<uint8_t>(RowInt(n, "MapNumber")),
                                       static_cast<uint8_t>(RowInt(n, "Distance")), static_cast<uint8_t>(RowInt(n, "StartX")),
                                       static_cast<uint8_t>(RowInt(n, "StartY")), static_cast<uint8_t>(RowInt(n, "Dir"))};
    });
}

void CMineSystem::SetTwinkleInfo()
{
    twinkles_.clear();
    for (const auto& [number, spawn] : spawns_)
    {
        if (spawn.MapNumber > kLastTwinkleMap || g_MapServerManager.IsMapServedHere(spawn.MapNumber) == 0)
            continue;
        const int index = gObjAddMonster(spawn.MapNumber);
        if (index < 0)
        {
            gLog.LogAddColor(LOG_RED, "[MineSystem][SetTwinkleInfo][ERROR] Cannot add Twinkle [Type:%d][Map:%d]",
                             spawn.Index, spawn.MapNumber);
            return;
        }
        OBJECT_DATA& o = gObj[index];
        o.PosNum = static_cast<int16_t>(number);
        o.X = o.StartX = o.TX = spawn.StartX;
        o.Y = o.StartY = o.TY = spawn.StartY;
        o.MapNumber = spawn.MapNumber;
        o.Dir = spawn.Dir == kRandomDir ? static_cast<uint8_t>(platform::rand() % 8) : spawn.Dir;
        if (gObjInitMonsterByClass(index, spawn.Index) == 0)
        {
            gLog.LogAddColor(LOG_RED, "[MineSystem][SetTwinkleInfo][ERROR] Cannot add Twinkle [Type:%d][Map:%d]",
                             spawn.Index, spawn.MapNumber);
            gObjDel(index);
            continue;
        }
        twinkles_[static_cast<uint16_t>(index)] =
            MINE_TWINKLE{static_cast<uint16_t>(index), spawn.Index, 0, 0, 0, spawn.MapNumber};
        gLog.LogAdd("[MineSystem][SetTwinkleInfo][SUCCESS][Type:%d][Index:%d]", spawn.Index, index);
    }
}

void CMineSystem::ResetTwinkleOnRespawn(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("[MineSystem][SetTwinkleInfo][ERROR][Invalid TwinkleIndex]");
        return;
    }
    MINE_TWINKLE* t = Twinkle(index);
    if (t == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    *t = MINE_TWINKLE{static_cast<uint16_t>(index), o.Class, 0, 0, 0, static_cast<uint8_t>(o.MapNumber)};
    gLog.LogAdd("[MineSystem][SetTwinkleInfo][SUCCESS][Type:%d][Index:%d]", t->Type, index);
}

void CMineSystem::ResetTwinkleInfo(int user, int twinkle, bool keepAlive)
{
    MINE_TWINKLE* t = Twinkle(twinkle);
    if (t == nullptr)
        return;
    gLog.LogAdd("[MineSystem][ResetTwinkleInfo][Type:%d][Index:%d][Map:%d][UserIndex:%d]", t->Type, t->Index, t->Map,
                user);
    *t = MINE_TWINKLE{};
    OBJECT_DATA& o = gObj[twinkle];
    o.Life = 0;
    if (!keepAlive && gObjIndexInRange(user))
        gObjLifeCheck(&o, &gObj[user], 0, 0, 0, 0, 0, 0, 0);
    if (gObjIndexInRange(user) && gObj[user].lpUserData != nullptr)
        gObj[user].lpUserData->MiningFlag = 0;
}

int CMineSystem::GetRepairValue(int code, int level) const
{
    for (const MINE_REPAIR_VALUE& r : repair_)
        if (r.ItemCat * 512 + r.ItemIndex == code && r.ItemLevel == level)
            return r.Value;
    return -1;
}

bool CMineSystem::Roll(int rate)
{
    // A missing or zero modulus would divide by zero; no roll succeeds then.
    if (chanceStartValue_ <= 0)
    {
        gLog.LogAdd("[MineSystem] ChanceStartValue %d is not positive; the roll fails", chanceStartValue_);
        return false;
    }
    return static_cast<int64_t>(LargeRandomNext() % static_cast<uint32_t>(chanceStartValue_)) < rate;
}

bool CMineSystem::IsSuccessStage(int type, int stage)
{
    if (stage > 4)
        return false;
    const auto found = success_.find(static_cast<uint16_t>(type));
    if (found == success_.end())
    {
        gLog.LogAdd("[MineSystem][SuccessOrFailure][ERROR][MINESYSTEM_RESULT_INVALID_TWINKLE_TYPE][Type:%d][Stage:%d]",
                    type, stage);
        return false;
    }
    if (found->second.Type != type)
    {
        gLog.LogAdd("[MineSystem][SuccessOrFailure][ERROR][MINESYSTEM_RESULT_NOT_MATCH_TWINKLE_TYPE][Type:%d][Stage:%d]",
                    type, stage);
        return false;
    }
    return stage >= 0 && Roll(found->second.Rate[stage]);
}

bool CMineSystem::IsMiracle(int type, int stage)
{
    if (stage > 5)
        return false;
    for (const MINE_PANDORA_SUCCESS& row : pandoraSuccess_)
        if (row.Type == type && row.Stage == stage)
            return Roll(row.Rate);
    return false;
}

MINE_TWINKLE* CMineSystem::Twinkle(int index)
{
    if (index < 0 || index > 0xFFFF)
        return nullptr;
    const auto found = twinkles_.find(static_cast<uint16_t>(index));
    return found != twinkles_.end() ? &found->second : nullptr;
}

const MINE_TWINKLE* CMineSystem::FindTwinkle(int index) const
{
    if (index < 0 || index > 0xFFFF)
        return nullptr;
    const auto found = twinkles_.find(static_cast<uint16_t>(index));
    return found != twinkles_.end() ? &found->second : nullptr;
}
