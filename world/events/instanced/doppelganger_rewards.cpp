// The doppelganger's pay-outs: the middle treasure boxes a dead killer leaves, the winner's last box, the item
// bag the boxes draw from, the winner rewards and the reward experience of the result message.
#include "world/events/instanced/doppelganger.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/vuziruv_case.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/random.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/pellam_requests.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/cell_queries.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_level_system.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr const char* kFailFormat = "%s load fail (%s)";
constexpr int kLarva = 532;
constexpr int kMiddleBox = 541;
constexpr int kLastBox = 542;
constexpr int kWinnerBag = 109;
constexpr int kPointRewardCode = ItemCode(14, 282);
constexpr uint8_t kRewardStorage = 2;
constexpr uint8_t kRewardSource = 4;
constexpr int kMillion = 1000000;
constexpr int kRingOffsets[8][2] = {{-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}};

bool FreeCell(int map, int x, int y)
{
    return IsValidMapNumber(map) && x >= 0 && y >= 0 && x < MapC[map].Width() && y < MapC[map].Height() &&
           (MapC[map].GetCellAttribute(x, y) & ~MAP_ATTR_OCCUPIED) == 0;
}

int Random(uint32_t n)
{
    return static_cast<int>(LargeRandomNext() % n);
}

void AddToRewardStorage(int user, int code, int level, int durability, int skill, int luck, int option, int excellent,
                        int days)
{
    VUZIRUV_CASE_ITEM record;
    record.StorageType = kRewardStorage;
    record.RewardSource = kRewardSource;
    record.ItemID = static_cast<uint16_t>(code);
    record.Level = static_cast<uint8_t>(level);
    record.Durability = static_cast<uint8_t>(durability);
    record.Skill = static_cast<uint8_t>(skill);
    record.Luck = static_cast<uint8_t>(luck);
    record.Option = static_cast<uint8_t>(option);
    record.Excellent = static_cast<uint8_t>(excellent);
    g_VuziruvCase.GDReqAddItemToStorage(user, record, days);
}

bool ReachesMasterRank(const OBJECT_DATA& o)
{
    return o.Level >= 400 && o.ChangeUp >= 2;
}
}

void CDoppelGangerItemBag::LoadFile(const std::string& path)
{
    Loaded = 0;
    Sections.clear();
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    const pugi::xml_node root = doc.child("DoppelGanger");
    for (const pugi::xml_node& row : event_xml::Rows(root.child("SectionRateSettings"), "Section"))
    {
        DoppelgangerBagSection s;
        s.Id = event_xml::Int(row, "ID");
        s.SkillRate = event_xml::Int(row, "SkillRate");
        s.LuckRate = event_xml::Int(row, "LuckRate");
        s.OptionRate = event_xml::Int(row, "OptionRate");
        s.ExcRate = event_xml::Int(row, "ExcRate");
        Sections.emplace(s.Id, s);
    }
    auto readWeights = [&](const pugi::xml_node& node, int32_t* out, int count) {
        int n = 0;
        for (const pugi::xml_attribute& a : node.attributes())
        {
            if (n >= count)
            {
                gLog.LogAdd("Load Script Error %s", path.c_str());
                break;
            }
            out[n++] = a.as_int();
        }
    };
    readWeights(root.child("ItemOptionDrawSettings"), OptionWeights, 7);
    readWeights(root.child("ExcOptionCountDrawSettings"), ExcCountWeights, 6);
    readWeights(root.child("ExcOptionTypeDrawSettings"), ExcOptionChances, 6);
    for (const pugi::xml_node& section : root.children("Section"))
    {
        const int id = event_xml::Int(section, "ID");
        const auto it = Sections.find(id);
        if (it == Sections.end())
        {
            gLog.LogAdd("Load Script Error (Section %d not found) %s", id, path.c_str());
            break;
        }
        for (const pugi::xml_node& item : event_xml::Rows(section, "Item"))
        {
            auto byte = [&](const char* name) { return static_cast<uint8_t>(event_xml::Int(item, name)); };
            it->second.Items.push_back({static_cast<uint16_t>(event_xml::Int(item, "Cat")), byte("Index"),
                                        byte("MinLevel"), byte("MaxLevel"), byte("Skill"), byte("Luck"),
                                        byte("Option"), byte("Exc"), 0});
        }
    }
    Loaded = 1;
}

bool CDoppelGangerItemBag::Draw(int sectionId, int dropRate, DoppelgangerDraw& out) const
{
    out = {};
    if (Loaded == 0)
        return false;
    const auto it = Sections.find(sectionId);
    if (it == Sections.end())
    {
        gLog.LogAdd("[Doppelganger] ItemBagIndex max over!!");
        return false;
    }
    if (Random(kMillion) >= dropRate)
    {
        out.Zen = true;
        out.Piles = platform::rand() % 3 + 2;
        return true;
    }
    const DoppelgangerBagSection& s = it->second;
    if (s.Items.empty())
    {
        gLog.LogAdd("Error : DOPPELGANGER ItemBag is count 0");
        return false;
    }
    const DoppelgangerBagItem& item = s.Items[Random(static_cast<uint32_t>(s.Items.size()))];
    out.Level = item.MinLevel == item.MaxLevel ? item.MinLevel
                                               : item.MinLevel + Random(static_cast<uint32_t>(item.MaxLevel - item.MinLevel + 1));
    out.Code = MakeItemCodeChecked(item.Category, item.Index);
    if (out.Code < 0)
        return false;
    out.Skill = item.Skill != 0 && Random(kMillion) < s.SkillRate ? 1 : 0;
    out.Luck = item.Luck != 0 && Random(kMillion) < s.LuckRate ? 1 : 0;
    if (item.Option != 0 && Random(kMillion) < s.OptionRate)
    {
        const int r = Random(kMillion);
        int sum = 0;
        int total = 0;
        for (int32_t w : OptionWeights)
            total += w;
        for (int level = 1; level <= 4; ++level)
        {
            sum += OptionWeights[level - 1];
            if (r <= (level == 4 ? total : sum))
            {
                out.Option = level;
                break;
            }
        }
    }
    if (item.Excellent == 2 || (item.Excellent != 0 && Random(kMillion) < s.ExcRate))
    {
        const int r = Random(kMillion);
        int count = 0;
        int sum = 0;
        for (int k = 0; k < 6; ++k)
        {
            sum += ExcCountWeights[k];
            if (r < sum)
            {
                count = k + 1;
                break;
            }
        }
        for (int tries = 0; tries < 50 && count > 0; ++tries)
        {
            const int bit = platform::rand() % 6;
            if ((out.Excellent & (1 << bit)) == 0 && Random(kMillion) < ExcOptionChances[bit])
            {
                out.Excellent |= 1 << bit;
                --count;
            }
        }
        if (out.Excellent != 0)
        {
            out.Level = 0;
            out.Skill = 1;
            out.Luck = 2; // the storage record carries 2 here
        }
    }
    if (out.Code == ItemCode(12, 15) || out.Code == ItemCode(14, 13) || out.Code == ItemCode(14, 14) ||
        out.Code == ItemCode(14, 22))
        out.Level = out.Skill = out.Luck = out.Option = 0;
    static constexpr int kFullDurability[] = {0, 1, 2, 8, 9, 12, 13, 38, 39, 40, 41};
    const bool full = item.Category == 13 && std::find(std::begin(kFullDurability), std::end(kFullDurability),
                                                       item.Index) != std::end(kFullDurability);
    if (full)
        out.Level = 0;
    out.Durability = full ? 255 : 0;
    return true;
}

void CDoppelGangerItemBag::DropItem(int user, int sectionId, int dropRate, int kind)
{
    if (!gObjIndexInRange(user))
        return;
    OBJECT_DATA& o = gObj[user];
    DoppelgangerDraw d;
    if (!Draw(sectionId, dropRate, d))
        return;
    uint8_t x = static_cast<uint8_t>(o.X);
    uint8_t y = static_cast<uint8_t>(o.Y);
    if (d.Zen)
    {
        for (int i = 0; i < d.Piles; ++i)
        {
            x = static_cast<uint8_t>(o.X);
            y = static_cast<uint8_t>(o.Y);
            if (GetRandomDropCell(o.MapNumber, x, y, 4, 4) == 0)
            {
                x = static_cast<uint8_t>(o.X);
                y = static_cast<uint8_t>(o.Y);
            }
            if (IsValidMapNumber(o.MapNumber))
                MapC[o.MapNumber].PlaceMoney(10000, x, y);
            gLog.LogAdd("[Doppelganger] Drop Zen(%d) [%s][%s] [%d Zen]", kind, o.AccountID, o.Name, 10000);
        }
        return;
    }
    if (GetRandomDropCell(o.MapNumber, x, y, 4, 4) == 0)
    {
        x = static_cast<uint8_t>(o.X);
        y = static_cast<uint8_t>(o.Y);
    }
    if (o.Type == OBJ_USER)
        AddToRewardStorage(user, d.Code, d.Level, d.Durability, d.Skill, d.Luck, d.Option, d.Excellent, 30);
    gLog.LogAdd("[Doppelganger] Drop Item(%d) [%s][%s] : (%d)(%d/%d) Item:(%s)%d Level:%d op1:%d op2:%d op3:%d "
                "ExOp:%d",
                kind, o.AccountID, o.Name, o.MapNumber.Value(), x, y, ItemAttribute[d.Code].Name, d.Code, d.Level,
                d.Skill, d.Luck, d.Option, d.Excellent);
}

int CDoppelGangerRenewal::CreateBox(int room, int slot, int monsterClass, int x, int y)
{
    const char* kind = monsterClass == kMiddleBox ? "MiddleTreasureBox" : "LastTreasureBox";
    const int map = 82 + room;
    const int index = gObjAddMonster(map);
    if (index < 0)
    {
        gLog.LogAdd("[DoppelgangerRenewal] Create %s Fail [%d][%d, %d] (%d)", kind, map, x, y, index);
        return -1;
    }
    if (!PlaceRoomObject(index, room, slot, monsterClass, x, y))
        return -1;
    OBJECT_DATA& o = gObj[index];
    SetRoomObjectStats(o, o.Level, 100, 100, 100, 100);
    o.Dir = 1;
    gLog.LogAdd("[DoppelgangerRenewal] Create %s Success [%d][%d, %d] (%d)", kind, map, x, y, index);
    return index;
}

int CDoppelGangerRenewal::CreateMiddleTreasureBox(int room, int slot, int x, int y)
{
    return CreateBox(room, slot, kMiddleBox, x, y);
}

int CDoppelGangerRenewal::CreateLastTreasureBox(int room, int slot)
{
    if (!ValidRoomSlot(room, slot))
        return 0;
    const int index = CreateBox(room, slot, kLastBox, 128, 128);
    if (index < 0)
        return 0;
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    s.LastBox = index;
    CsLock lock(s.BoxLock);
    s.LastBoxTaken = 0;
    return 1;
}

void CDoppelGangerRenewal::CreateMiddleTreasureBoxes(int room, int slot, int x, int y)
{
    if (!ValidRoomSlot(room, slot))
        return;
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    {
        CsLock lock(s.BoxLock);
        s.MiddleBoxTaken = 1;
    }
    const int map = 82 + room;
    int next = 0;
    for (int k = 0; k < 3; ++k)
    {
        int bx = x;
        int by = y;
        if (k > 0)
        {
            bool placed = false;
            for (; next < 8 && !placed; ++next)
                if (FreeCell(map, x + kRingOffsets[next][0], y + kRingOffsets[next][1]))
                {
                    bx = x + kRingOffsets[next][0];
                    by = y + kRingOffsets[next][1];
                    placed = true;
                }
            if (!placed)
                gLog.LogAdd("MiddleTreasureBox RandLocation Error [%d, %d]", x, y);
        }
        DeleteEventObject(s.MiddleBoxes[k]);
        s.MiddleBoxes[k] = CreateMiddleTreasureBox(room, slot, bx, by);
    }
    s.MiddleBoxTick = GetTickCount();
    s.MiddleBoxesOut = 1;
    CsLock lock(s.BoxLock);
    s.MiddleBoxTaken = 0;
}

DoppelgangerPartySlot* CDoppelGangerRenewal::BoxSlotInReach(int box, int user)
{
    if (!gObjIndexInRange(box) || !gObjIndexInRange(user))
        return nullptr;
    const OBJECT_DATA& b = gObj[box];
    const OBJECT_DATA& u = gObj[user];
    if (b.STATE == 0 || std::abs(u.X - b.X) > 3 || std::abs(u.Y - b.Y) > 3 ||
        !ValidRoomSlot(b.DoppelgangerRoom, b.DoppelgangerSlot))
        return nullptr;
    return &rooms_[b.DoppelgangerRoom].Slots[b.DoppelgangerSlot];
}

void CDoppelGangerRenewal::MiddleTreasureBoxOpen(int box, int user)
{
    DoppelgangerPartySlot* slotOfBox = BoxSlotInReach(box, user);
    if (slotOfBox == nullptr)
        return;
    DoppelgangerPartySlot& s = *slotOfBox;
    OBJECT_DATA& b = gObj[box];
    OBJECT_DATA& u = gObj[user];
    const int room = b.DoppelgangerRoom;
    const int slot = b.DoppelgangerSlot;
    {
        // The claim is made under the box lock: two openers of one set must not both win it.
        CsLock lock(s.BoxLock);
        if (s.Registered == 0 || s.MiddleBoxTaken == 1)
        {
            gLog.LogAdd("[DoppelgangerRenewal] MiddleTreasureBox Open Fail!! already another box open[%d][%d, "
                        "%d][%s][%s]",
                        b.MapNumber.Value(), b.X.Value(), b.Y.Value(), u.AccountID, u.Name);
            return;
        }
        s.MiddleBoxTaken = 1;
    }
    b.Life = 0;
    gObjLifeCheck(&b, &u, 0, 0, 0, 0, 0, 0, 0);
    for (HeldObject& other : s.MiddleBoxes)
        if (other != box)
            DeleteEventObject(other);
    gLog.LogAdd("[DoppelgangerRenewal] MiddleTreasureBox Open [%d][%d, %d][%s][%s]", b.MapNumber.Value(), b.X.Value(),
                b.Y.Value(), u.AccountID, u.Name);
    const DoppelgangerMonsterRow* row = EventInfo.Row(room);
    if (row == nullptr)
        return;
    const int r = (platform::rand() % 10000) % 1000;
    if (r >= 101 && r <= 499)
    {
        gLog.LogAdd("[DoppelgangerRenewal] MiddleTreasureBox ItemDrop [%d][%d, %d]", b.MapNumber.Value(), b.X.Value(),
                    b.Y.Value());
        for (int i = 0; i < row->MiddleDraws; ++i)
        {
            const int k = (platform::rand() % 10000) % 3;
            gLog.LogAdd("[DoppelgangerRenewal] MiddleTreasureBox ItemDrop Info RewardValue:%d ItemBagIndex:%d "
                        "DropRate:%d",
                        k, row->MiddleBag[k], row->MiddleRate[k]);
            ItemBag.DropItem(user, row->MiddleBag[k], row->MiddleRate[k], 0);
        }
        return;
    }
    const MONSTER_ATTRIBUTE* larva = gMAttr.FindByClass(kLarva);
    if (larva == nullptr)
        return;
    for (int i = 0; i < 5; ++i)
    {
        int x = b.X;
        int y = b.Y;
        for (int tries = 0, px = b.X, py = b.Y; tries < 50; ++tries)
        {
            px += (platform::rand() % 3) * (platform::rand() % 2 == 0 ? -1 : 1);
            py += (platform::rand() % 3) * (platform::rand() % 2 == 0 ? -1 : 1);
            if (FreeCell(b.MapNumber, px, py))
            {
                x = px;
                y = py;
                break;
            }
        }
        const int index = CreateLarva(room, slot, x, y, static_cast<int>(larva->Level * row->LevelFactor),
                                      static_cast<int>(larva->HP * row->LifeFactor),
                                      static_cast<int>(larva->DamageMin * row->AttackFactor),
                                      static_cast<int>(larva->DamageMax * row->AttackFactor),
                                      static_cast<int>(larva->Defense * row->DefenceFactor));
        if (index < 0)
            continue;
        for (HeldObject& entry : s.Larvae)
            if (entry < 0)
            {
                entry = index;
                break;
            }
        gLog.LogAdd("[DoppelgangerRenewal] Create Larva (%d)[%d][%d, %d]", index, b.MapNumber.Value(), x, y);
    }
}

int CDoppelGangerRenewal::CreateLarva(int room, int slot, int x, int y, int level, int life, int damageMin,
                                      int damageMax, int defence)
{
    const int map = 82 + room;
    const int index = gObjAddMonster(map);
    if (index < 0)
    {
        gLog.LogAdd("[DoppelgangerRenewal] Create Larva Fail [%d][%d, %d]", map, x, y);
        return index;
    }
    if (!PlaceRoomObject(index, room, slot, kLarva, x, y))
        return -1;
    OBJECT_DATA& o = gObj[index];
    SetRoomObjectStats(o, level, life, damageMin, damageMax, defence);
    o.BlockRate = defence;
    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
    return index;
}

void CDoppelGangerRenewal::LastTreasureBoxOpen(int box, int user)
{
    DoppelgangerPartySlot* slotOfBox = BoxSlotInReach(box, user);
    if (slotOfBox == nullptr)
        return;
    DoppelgangerPartySlot& s = *slotOfBox;
    OBJECT_DATA& b = gObj[box];
    OBJECT_DATA& u = gObj[user];
    const int room = b.DoppelgangerRoom;
    {
        CsLock lock(s.BoxLock);
        if (s.LastBoxTaken == 1)
            return;
        s.LastBoxTaken = 1;
    }
    b.Life = 0;
    gObjLifeCheck(&b, &u, 0, 0, 0, 0, 0, 0, 0);
    gLog.LogAdd("[DoppelgangerRenewal] LastTreasureBox Open [%d][%d, %d][%s][%s]", b.MapNumber.Value(), b.X.Value(),
                b.Y.Value(), u.AccountID, u.Name);
    const DoppelgangerMonsterRow* row = EventInfo.Row(room);
    if (row == nullptr)
        return;
    for (int i = 0; i < row->LastDraws; ++i)
    {
        const int k = (platform::rand() % 10000) % 6;
        ItemBag.DropItem(user, row->LastBag[k], row->LastRate[k], 1);
    }
}

void CDoppelGangerRenewal::DeleteTreasureBox(int index, int room, int slot, int monsterClass)
{
    if (!ValidRoomSlot(room, slot))
    {
        gObjDel(index);
        return;
    }
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    if (monsterClass == kMiddleBox)
    {
        for (HeldObject& entry : s.MiddleBoxes)
            if (entry == index)
            {
                gObjDel(index);
                entry = -1;
            }
    }
    else if (monsterClass == kLastBox)
    {
        gObjDel(index);
        s.LastBox = -1;
    }
    gLog.LogAdd("[DoppelgangerRenewal] Delete TreasureBox Success [%d][%d][%d]", 82 + room, index, monsterClass);
}

void CDoppelGangerRenewal::DeleteLarvae(int room, int slot)
{
    for (HeldObject& entry : rooms_[room].Slots[slot].Larvae)
        DeleteEventObject(entry);
}

void CDoppelGangerRenewal::GCResultSend(int room, int slot, int code)
{
    const DoppelgangerMonsterRow* row = EventInfo.Row(room);
    const int64_t reward = row != nullptr ? row->RewardExp : 0;
    for (const DoppelgangerMember& m : rooms_[room].Slots[slot].Members)
    {
        if (!gObjIndexInRange(m.Index))
            continue;
        OBJECT_DATA& o = gObj[m.Index];
        uint32_t experience = static_cast<uint32_t>(reward);
        if (gObjHasBuffEffect(&o, 42) || gObjHasBuffEffect(&o, 31) || code > 0)
            experience = 0;
        else
            GiveRewardExp(m.Index, experience);
        uint8_t frame[12] = {0xC1, 0x0C, 0xBF, 0x13, static_cast<uint8_t>(code)};
        for (int i = 0; i < 4; ++i)
            frame[8 + i] = static_cast<uint8_t>(experience >> (8 * i));
        ClientPacketSend(m.Index, frame, sizeof frame);
    }
}

void CDoppelGangerRenewal::GiveRewardExp(int user, int64_t experience)
{
    if (!gObjIndexInRange(user) || experience <= 0)
        return;
    OBJECT_DATA& o = gObj[user];
    if (gObjIsMasterLevel(o))
    {
        o.mlExperience += experience;
        gMasterLevelSystem.AddMasterExp(&o, experience, 0);
        return;
    }
    gObjGivePetItemExperience(user, static_cast<uint64_t>(experience));
    gLog.LogAdd("Experience : Map[%d]-(%d,%d) [%s][%s](%d) %lld %d ", o.MapNumber.Value(), o.X.Value(), o.Y.Value(),
                o.AccountID, o.Name, o.Level, static_cast<long long>(o.Experience), static_cast<int>(experience));
    if (o.Level >= 400)
        return;
    if (!gObjAddRewardExperience(o, static_cast<uint64_t>(experience)))
        return;
    if (o.Level >= 400 && o.PartyNumber >= 0)
        if (const PARTY_DATA* party = gParty.Get(o.PartyNumber))
        {
            std::string names;
            for (int i = 0; i < std::min(party->Count, MAX_PARTY_MEMBERS); ++i)
                if (gObjIndexInRange(party->Number[i]))
                    names += std::string("(") + gObj[party->Number[i]].Name + ")";
            gLog.LogAdd("400 LevelUp (%s)(%s) Party %s", o.AccountID, o.Name, names.c_str());
        }
    GJSetCharacterInfo(&o, user, 0);
}

void CDoppelGangerRenewal::AddGensContribution(int user, int points)
{
    if (!gObjIndexInRange(user))
        return;
    OBJECT_DATA& o = gObj[user];
    if (!g_GensSystem.IsRegisteredGens(&o) || o.lpUserData == nullptr)
        return;
    const int rounded = points / 10 * 10;
    o.lpUserData->ContributePoint += rounded;
    g_GensSystem.GDReqSaveContribution(&o);
    gLog.LogAdd("[DoppelgangerRenewal] Reward Contirbute Point [%s][%s] Point[%d]", o.AccountID, o.Name, rounded);
}

void CDoppelGangerRenewal::LogPartyResult(int room, int slot)
{
    const DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    for (const DoppelgangerMember& m : s.Members)
    {
        if (m.Index < 0 || !gObjIndexInRange(m.Index))
            break;
        const OBJECT_DATA& o = gObj[m.Index];
        if (o.Connected > PLAYER_LOGGED)
            gLog.LogAdd("[DoppelgangerRenewal] DoppelGanger Result [%s][%s][%d](Result:%d) RoomIndex:%d/"
                        "PartyArrIndex:%d/PNum:%d",
                        o.AccountID, o.Name, o.Class, 0, room, slot, s.PartyNumber);
    }
}

void CDoppelGangerRenewal::WinnerRewards(int room, int winner)
{
    DoppelgangerRoom& r = rooms_[room];
    const DoppelgangerPartySlot& s = r.Slots[winner];
    for (const DoppelgangerMember& m : s.Members)
    {
        if (!gObjIndexInRange(m.Index) || gObj[m.Index].Connected != PLAYER_PLAYING)
            continue;
        OBJECT_DATA& o = gObj[m.Index];
        if (o.Type == OBJ_USER)
        {
            g_EventItemsBagManager.DropItemsAround2x2(kWinnerBag, m.Index);
            // A divisor of 0 in the file gives the base points alone instead of a division by zero.
            const int divisor = EventInfo.GensLevelCalcValue;
            const int levelPart = divisor != 0 ? (o.Level + o.mLevel) / divisor : 0;
            AddGensContribution(m.Index, levelPart + EventInfo.GensBaseContributePoint);
        }
        gLog.LogAdd("[DoppelgangerRenewal] DoppelgangerRenewal Result [%s][%s][%d](Result:%d) RoomIndex:%d/"
                    "PartyArrIndex:%d/PNum:%d",
                    o.AccountID, o.Name, o.Class, 1, room, winner, s.PartyNumber);
        if (!ReachesMasterRank(o))
            continue;
        if (r.WinnerPointsReady == 0)
        {
            if (const PARTY_DATA* party = gParty.Get(o.PartyNumber))
                for (int i = 0; i < std::min(party->Count, MAX_PARTY_MEMBERS); ++i)
                {
                    const int p = party->Number[i];
                    if (!gObjIndexInRange(p))
                        continue;
                    const OBJECT_DATA& member = gObj[p];
                    if (member.Connected == PLAYER_PLAYING && member.Type == OBJ_USER && ReachesMasterRank(member) &&
                        member.MapNumber == o.MapNumber)
                    {
                        r.WinnerPointsSum += member.EventMapPoints;
                        ++r.WinnerPointsCount;
                    }
                }
            r.WinnerPointsReady = 1;
        }
        if (g_EventMapPointIntegration.Enable != 1)
            continue;
        if (o.Connected == PLAYER_PLAYING && o.Class == 2 && o.Energy >= 1500 && r.WinnerPointsCount > 0)
        {
            const int add = r.WinnerPointsSum / r.WinnerPointsCount;
            o.EventMapPoints += add;
            gLog.LogAdd("[DoppelgangerRenewal] acc:%s, name:%s, add:[%d]=temp:[%d]/partyCnt:[%d] :::: last:[%d] ",
                        o.AccountID, o.Name, add, r.WinnerPointsSum, r.WinnerPointsCount, o.EventMapPoints);
        }
        o.EventMapPoints += g_EventMapPointIntegration.DoppelgangerWinnerPoint;
        gLog.LogAdd("[EventMap Integration][DoppelgangerRenewal][Winner] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d",
                    o.AccountID, o.Name, o.EventMapPoints, g_EventMapPointIntegration.DoppelgangerWinnerPoint);
        if (o.EventMapPoints >= g_EventMapPointIntegration.RewardThreshold[0])
        {
            AddToRewardStorage(m.Index, kPointRewardCode, 0, 1, 0, 0, 0, 0, 3600);
            gLog.LogAdd("[EventMap Integration][DoppelgangerRenewal] ACC:%s, Name:%s , Point :%d ", o.AccountID,
                        o.Name, o.EventMapPoints);
            o.EventMapPoints = 0;
        }
    }
}

std::optional<DueBackClaim> DoppelgangerOnDueBack(OBJECT_DATA& obj, int index)
{
    if (obj.Class < 541 || obj.Class > 542)
        return std::nullopt;
    g_DoppleganerEvent.DeleteTreasureBox(index, obj.DoppelgangerRoom, obj.DoppelgangerSlot, obj.Class);
    return DueBackClaim::Taken;
}
