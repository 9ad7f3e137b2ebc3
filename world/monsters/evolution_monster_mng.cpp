#include "world/monsters/evolution_monster_mng.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/data/economy/vuziruv_case_item.h"
#include "world/base/client_engine.h"
#include "world/wire/client/notice.h"
#include "world/data/monsters/evolution_monster_info.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_common.h"
#include "world/data/monsters/monster_xml.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <initializer_list>
#include <utility>

CEvolutionMonsterMng g_EvoMonMng;

namespace
{
#pragma pack(push, 1)
struct PMSG_EVOMON_SUMMON_RESULT // C1 0C 3E 03
{
    PBMSG_HEAD2 h{0xC1, sizeof(PMSG_EVOMON_SUMMON_RESULT), 0x3E, 0x03};
    uint8_t Result = 0;
    uint8_t Map = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint32_t MinutesLeft = 0;
};
static_assert(sizeof(PMSG_EVOMON_SUMMON_RESULT) == 12);

struct PMSG_EVOMON_LEVEL // C1 06 3E 11
{
    PBMSG_HEAD2 h{0xC1, sizeof(PMSG_EVOMON_LEVEL), 0x3E, 0x11};
    uint16_t Level = 0;
};
static_assert(sizeof(PMSG_EVOMON_LEVEL) == 6);

struct PMSG_EVOMON_ENABLE // C1 10 49 00
{
    PBMSG_HEAD2 h{0xC1, sizeof(PMSG_EVOMON_ENABLE), 0x49, 0x00};
    int32_t Enable = 0;
    uint8_t Zero[8] = {};
};
static_assert(sizeof(PMSG_EVOMON_ENABLE) == 16);

struct PMSG_EVENT_FEATURE // C1 08 4D 18
{
    PBMSG_HEAD2 h{0xC1, sizeof(PMSG_EVENT_FEATURE), 0x4D, 0x18};
    int32_t Value = 0;
};
static_assert(sizeof(PMSG_EVENT_FEATURE) == 8);

struct PMSG_REQ_EVOMON_MAX_SCORE // C1 14 3E 00
{
    PBMSG_HEAD2 h{0xC1, sizeof(PMSG_REQ_EVOMON_MAX_SCORE), 0x3E, 0x00};
    int32_t Index = 0;
    char Name[11] = {};
    uint8_t Zero = 0;
};
static_assert(sizeof(PMSG_REQ_EVOMON_MAX_SCORE) == 20);

struct PMSG_REQ_EVOMON_SCORE_SAVE // C1 1C 3E 01
{
    PBMSG_HEAD2 h{0xC1, sizeof(PMSG_REQ_EVOMON_SCORE_SAVE), 0x3E, 0x01};
    int32_t Index = 0;
    char Name[11] = {};
    uint8_t Zero = 0;
    int32_t Score = 0;
    int32_t Damage = 0;
};
static_assert(sizeof(PMSG_REQ_EVOMON_SCORE_SAVE) == 28);
#pragma pack(pop)

constexpr std::pair<int, int> kForbiddenMaps[] = {{9, 30},  {32, 32}, {36, 36}, {41, 42}, {52, 53}, {58, 58},
                                                   {63, 64}, {69, 72}, {82, 90}, {92, 92}, {96, 99}};
constexpr uint32_t kMonsterRegenMs = 3000;
constexpr uint32_t kAwakeningRegenMs = 60000;
constexpr uint32_t kAwakenedStampAheadMs = 2000;
constexpr int kSuccessBuff = 227;
constexpr int kFailBuff = 228;
constexpr int kSpecialRewardSource = 100;
constexpr int kRewardSource = 12;
constexpr int kRewardStorageType = 2;
constexpr int kRewardDays = 7;
constexpr int kFirstRewardCode = 7416; // (14,248) + type
constexpr int kLastRewardType = 5;

bool SummonForbiddenOn(int map)
{
    for (const auto& [first, last] : kForbiddenMaps)
        if (map >= first && map <= last)
            return true;
    return false;
}

// A user of a valid index that is not being disconnected, with its run record; null otherwise.
CEvolutionMonsterInfo* RunOf(int index)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.CloseCount >= 0 || o.lpUserData == nullptr)
        return nullptr;
    return o.lpUserData->lpEvolutionMonster.get();
}

// Fills a monster slot as an evolving or awakening monster of the owner, on the cell, facing a random way.
bool SetUpMonster(int index, int monsterClass, int owner, int map, int x, int y, uint32_t regenMs)
{
    OBJECT_DATA& m = gObj[index];
    m.SpawnTick = GetTickCount();
    m.EvolutionOwner = owner;
    m.PosNum = -1;
    m.MapNumber = static_cast<uint16_t>(map);
    m.X = m.TX = m.MoveTargetX = static_cast<int16_t>(x);
    m.Y = m.TY = m.MoveTargetY = static_cast<int16_t>(y);
    m.StartX = static_cast<uint8_t>(x);
    m.StartY = static_cast<uint8_t>(y);
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
        return false;
    m.DieRegen = DIE_REGEN_NONE;
    m.RegenDelay = static_cast<int32_t>(regenMs);
    m.Dir = static_cast<uint8_t>(platform::rand() % 8);
    return true;
}

// The figures of the class scaled by a level row, each product cut to a whole number.
void ScaleByLevel(OBJECT_DATA& m, const MONSTER_ATTRIBUTE& a, const EvolutionLevelData& row)
{
    const auto times = [](int32_t figure, float factor) {
        return static_cast<int32_t>(static_cast<float>(figure) * factor);
    };
    m.Life = m.MaxLife = times(a.HP, row.Hp);
    m.DamageMin = times(a.DamageMin, row.Damage);
    m.DamageMax = times(a.DamageMax, row.Damage);
    m.Defense = times(a.Defense, row.Defense);
    m.MagicDefense = times(a.MagicDefense, row.Defense);
    m.AttackRate = times(a.AttackRate, row.AtkRate);
    m.BlockRate = times(a.BlockRate, row.DefRate);
}

int32_t OwnerDamage(const OBJECT_DATA& monster, int owner)
{
    if (monster.HitDamage == nullptr)
        return 0;
    for (int i = 0; i < monster.HitDamageCount && i < MAX_HIT_DAMAGE; ++i)
        if (monster.HitDamage[i].Index == owner)
            return monster.HitDamage[i].Damage;
    return 0;
}

void NoticeAll(const char* format, const char* name)
{
    NoticePacket notice;
    NoticeMakeFormat(notice, 0, format, name);
    AllUsersPacketSend(reinterpret_cast<const uint8_t*>(&notice));
}

void FillName(char (&field)[11], const OBJECT_DATA& o)
{
    std::memcpy(field, o.Name, sizeof(field) - 1);
    field[sizeof(field) - 1] = '\0';
}
} // namespace

void CEvolutionMonsterMng::LoadData(const std::string& path)
{
    Loaded = Enable = 0;
    DropRate = DropLevel = 0;
    Levels.clear();
    Rewards.clear();
    Specials.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
    if (!parsed)
    {
        gLog.MsgBox("Error - cannot load %s file (%s)", path.c_str(), parsed.description());
        return;
    }
    const pugi::xml_node root = doc.child("EvolutionMonster");
    Enable = root.attribute("Enable").as_bool(false) ? 1 : 0;
    TimeLimit = XmlInt(root, "TimeLimit");
    const pugi::xml_node scroll = root.child("SummonScroll");
    DropRate = XmlInt(scroll, "DropRate");
    DropLevel = XmlInt(scroll, "DropLevel");
    ForEachElementFrom(root.child("EvolutionData").child("Evolution"), [&](const pugi::xml_node& node) {
        EvolutionLevelData row;
        row.Level = static_cast<int16_t>(XmlInt(node, "Level"));
        row.Hp = node.attribute("Hp").as_float(0);
        row.Damage = node.attribute("Damage").as_float(0);
        row.Defense = node.attribute("Defense").as_float(0);
        row.AtkRate = node.attribute("AtkRate").as_float(0);
        row.DefRate = node.attribute("DefRate").as_float(0);
        row.Rate = XmlInt(node, "Rate");
        Levels.emplace(XmlInt(node, "Level"), row);
    });
    ForEachElementFrom(root.child("RewardRange").child("Reward"), [&](const pugi::xml_node& node) {
        Rewards.push_back({static_cast<uint16_t>(XmlInt(node, "EvoLevelMin")),
                           static_cast<uint16_t>(XmlInt(node, "EvoLevelMax")), static_cast<uint8_t>(XmlInt(node, "Type"))});
    });
    const pugi::xml_node special = root.child("SpecialEvolution");
    RewardType = static_cast<uint8_t>(XmlInt(special, "RewardType"));
    ForEachElementFrom(special.child("Special"), [&](const pugi::xml_node& node) {
        Specials.push_back({static_cast<uint16_t>(XmlInt(node, "EvoLevelMin")),
                            static_cast<uint16_t>(XmlInt(node, "EvoLevelMax")), XmlInt(node, "Rate")});
    });
    Loaded = 1;
}

void CEvolutionMonsterMng::SendSummonAnswer(int userIndex, uint8_t result, const OBJECT_DATA* monster) const
{
    PMSG_EVOMON_SUMMON_RESULT answer;
    answer.Result = result;
    if (monster != nullptr)
    {
        answer.Map = static_cast<uint8_t>(monster->MapNumber);
        answer.X = static_cast<uint8_t>(monster->X);
        answer.Y = static_cast<uint8_t>(monster->Y);
        // A stage already past its limit (it ends on the next pass) shows 0, not a wrapped count.
        const int64_t left = static_cast<int64_t>(TimeLimit) * 60000 -
                             static_cast<int32_t>(GetTickCount() - monster->SpawnTick);
        answer.MinutesLeft = left > 0 ? static_cast<uint32_t>(left / 60000) : 0;
    }
    ClientPacketSend(userIndex, &answer, sizeof(answer));
}

bool CEvolutionMonsterMng::SummonRequest(int userIndex)
{
    if (Enable == 0 || !gObjIsUserIndex(userIndex))
        return false;
    OBJECT_DATA& u = gObj[userIndex];
    if (u.Connected != PLAYER_PLAYING || u.CloseCount >= 0 || u.lpUserData == nullptr ||
        u.lpUserData->lpEvolutionMonster == nullptr)
        return false;
    CEvolutionMonsterInfo& run = *u.lpUserData->lpEvolutionMonster;
    if (run.EvoState != -1 && CEvolutionMonsterInfo::Holds(run.EvoMonsterIndex, userIndex) &&
        gObj[run.EvoMonsterIndex].Live != 0)
    {
        SendSummonAnswer(userIndex, EVO_ALREADY_OUT, &gObj[run.EvoMonsterIndex]);
        return false;
    }
    if (gParty.IsParty(u.PartyNumber))
        for (int slot = 0; slot < 5; ++slot)
        {
            const int memberIndex = gParty.GetMemberIndex(u.PartyNumber, slot);
            const CEvolutionMonsterInfo* member = RunOf(memberIndex);
            if (member != nullptr && member->EvoState != -1 &&
                CEvolutionMonsterInfo::Holds(member->EvoMonsterIndex, memberIndex))
            {
                SendSummonAnswer(userIndex, EVO_PARTY_HAS_ONE, nullptr);
                return false;
            }
        }
    if (SummonForbiddenOn(u.MapNumber) || IsSafeCell(u))
    {
        SendSummonAnswer(userIndex, EVO_NOT_HERE, nullptr);
        return false;
    }
    run.Reset(userIndex);
    const int monster = gMAttr.FindByClass(EVO_MONSTER_CLASS) != nullptr ? gObjAddMonster(u.MapNumber) : -1;
    if (monster < 0 ||
        !SetUpMonster(monster, EVO_MONSTER_CLASS, userIndex, u.MapNumber, u.X, u.Y, kMonsterRegenMs))
    {
        if (monster >= 0)
            gObjDel(monster);
        gObjSendFormattedNotice(userIndex, "Internal Error - cannot summon EvoMon");
        return false;
    }
    run.EvoState = 0;
    run.EvoMonsterIndex = monster;
    run.EvoLevel = 1;
    run.EvoScore = 1;
    SendSummonAnswer(userIndex, EVO_SUMMONED, nullptr);
    return true;
}

void CEvolutionMonsterMng::SendLevel(int userIndex, int level) const
{
    PMSG_EVOMON_LEVEL frame;
    frame.Level = static_cast<uint16_t>(level);
    ClientPacketSend(userIndex, &frame, sizeof(frame));
}

void CEvolutionMonsterMng::OnMonsterDie(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller)
{
    if (lpMonster == nullptr)
        return;
    OBJECT_DATA& m = *lpMonster;
    const int owner = m.EvolutionOwner;
    CEvolutionMonsterInfo* run = RunOf(owner);
    if (run == nullptr || run->EvoState != 0)
        return;
    OBJECT_DATA& o = gObj[owner];
    run->EvoLevel += run->EvoBestScore >= 30 && run->EvoLevel < 69 ? 4 : 1;
    run->EvoScore = run->EvoLevel;
    run->EvoDamageTotal += OwnerDamage(m, owner);
    SendLevel(owner, run->EvoLevel);
    if (m.Class == EVO_SPECIAL_CLASS)
    {
        NoticeAll("%s has killed Special EvoMon", lpKiller != nullptr ? lpKiller->Name : "");
        if (gObjCalDistance(&o, &m) < 6)
        {
            if (!gParty.IsParty(o.PartyNumber))
                GiveReward(owner, true);
            else
                for (int slot = 0; slot < 5; ++slot)
                    if (const int member = gParty.GetMemberIndex(o.PartyNumber, slot); member >= 0)
                        GiveReward(member, true);
        }
    }
    if (CEvolutionMonsterInfo::Holds(run->EvoAwakeningIndex, owner))
        gObjDel(run->EvoAwakeningIndex);
    run->EvoAwakeningIndex = gObjAddMonster(o.MapNumber);
    if (run->EvoAwakeningIndex < 0)
        return;
    const auto row = Levels.find(run->EvoLevel);
    if (row == Levels.end())
    {
        // The run is over: the slot just taken would stand empty until the next reset, so it goes back now.
        gObjDel(run->EvoAwakeningIndex);
        run->EvoAwakeningIndex = -1;
        gObjSendFormattedNotice(owner, "You have reached maximum level of Evomon");
        GiveReward(owner, false);
        GDReqEvoMonScoreSave(owner, run->EvoScore, run->EvoDamageTotal);
        run->EvoState = -1;
        return;
    }
    const int awakening =
        platform::rand() % 10000 < row->second.Rate ? EVO_AWAKENING_SUCCESS_CLASS : EVO_AWAKENING_FAIL_CLASS;
    SetUpMonster(run->EvoAwakeningIndex, awakening, owner, m.MapNumber, m.X, m.Y, kAwakeningRegenMs);
    run->EvoState = 1;
}

void CEvolutionMonsterMng::AwakeningTick(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& a = gObj[index];
    const int owner = a.EvolutionOwner;
    CEvolutionMonsterInfo* run = RunOf(owner);
    if (run == nullptr)
    {
        gObjDel(index);
        return;
    }
    switch (run->EvoState)
    {
    case 1:
        if (a.Class == EVO_AWAKENING_SUCCESS_CLASS)
        {
            gObjAddBuffEffect(&a, kSuccessBuff, 0, 0, 0, 0, -10, 0, -1);
            gObjSendFormattedNotice(owner, "Awakening succeeded. After a moment, awakened monster appear.");
            run->EvoState = 2;
            a.SpawnTick = GetTickCount() + kAwakenedStampAheadMs;
        }
        else if (a.Class == EVO_AWAKENING_FAIL_CLASS)
        {
            gObjAddBuffEffect(&a, kFailBuff, 0, 0, 0, 0, -10, 0, -1);
            gObjSendFormattedNotice(owner, "Awakening failed. Awakening has failed due to low chance.");
            run->EvoState = 3;
            GiveReward(owner, false);
            a.SpawnTick = GetTickCount();
        }
        break;
    case 2:
        NextStage(owner);
        run->EvoState = 0;
        break;
    case 3:
        EndRun(owner);
        break;
    default:
        break;
    }
}

void CEvolutionMonsterMng::NextStage(int ownerIndex)
{
    CEvolutionMonsterInfo* run = RunOf(ownerIndex);
    if (run == nullptr || run->EvoState != 2 || !CEvolutionMonsterInfo::Holds(run->EvoMonsterIndex, ownerIndex) ||
        !CEvolutionMonsterInfo::Holds(run->EvoAwakeningIndex, ownerIndex))
        return;
    const auto row = Levels.find(run->EvoLevel);
    if (row == Levels.end())
        return;
    int monsterClass = EVO_MONSTER_CLASS;
    for (const EvolutionSpecialRange& range : Specials)
        if (range.EvoLevelMin <= run->EvoLevel && run->EvoLevel <= range.EvoLevelMax)
        {
            if (platform::rand() % 10000 < range.Rate)
            {
                monsterClass = EVO_SPECIAL_CLASS;
                NoticeAll("%s has summoned Special EvoMon", gObj[ownerIndex].Name);
            }
            break;
        }
    const OBJECT_DATA& a = gObj[run->EvoAwakeningIndex];
    const int monster = run->EvoMonsterIndex;
    if (!SetUpMonster(monster, monsterClass, ownerIndex, a.MapNumber, a.X, a.Y, kMonsterRegenMs))
        return;
    OBJECT_DATA& m = gObj[monster];
    m.Level = static_cast<int16_t>(run->EvoLevel);
    if (monsterClass == EVO_MONSTER_CLASS)
        if (const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(EVO_MONSTER_CLASS); attr != nullptr)
            ScaleByLevel(m, *attr, row->second);
}

void CEvolutionMonsterMng::EndRun(int ownerIndex)
{
    CEvolutionMonsterInfo* run = RunOf(ownerIndex);
    if (run == nullptr)
        return;
    GDReqEvoMonScoreSave(ownerIndex, run->EvoScore, run->EvoDamageTotal);
    run->Reset(ownerIndex);
    run->EvoState = -1;
}

void CEvolutionMonsterMng::TimeLimitCheck(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const int owner = gObj[index].EvolutionOwner;
    if (RunOf(owner) == nullptr)
        return;
    gObjSendFormattedNotice(owner, "You have reached a maximum time, EvoMon disappeared");
    EndRun(owner);
}

void CEvolutionMonsterMng::OnOwnerLeave(int userIndex)
{
    if (!gObjIsUserIndex(userIndex) || gObj[userIndex].lpUserData == nullptr ||
        gObj[userIndex].lpUserData->lpEvolutionMonster == nullptr)
        return;
    CEvolutionMonsterInfo& run = *gObj[userIndex].lpUserData->lpEvolutionMonster;
    // A run that already ended was saved then; a save without a run would store a score of 0 for everyone.
    if (run.EvoState != -1)
        GDReqEvoMonScoreSave(userIndex, run.EvoScore, run.EvoDamageTotal);
    run.Reset(userIndex);
}

void CEvolutionMonsterMng::GiveReward(int userIndex, bool special)
{
    CEvolutionMonsterInfo* run = RunOf(userIndex);
    if (run == nullptr)
        return;
    int type = -1;
    if (special)
        type = RewardType;
    else
        for (const EvolutionRewardRange& range : Rewards)
            if (range.EvoLevelMin <= run->EvoLevel && run->EvoLevel <= range.EvoLevelMax)
            {
                type = range.Type;
                break;
            }
    if (type < 0 || type > kLastRewardType)
        return;
    VUZIRUV_CASE_ITEM item;
    item.StorageType = kRewardStorageType;
    item.RewardSource = static_cast<uint8_t>(special ? kSpecialRewardSource : kRewardSource);
    item.ItemID = static_cast<uint16_t>(kFirstRewardCode + type);
    gMomentCaseRewardDue.Raise(userIndex, item, kRewardDays);
}

void CEvolutionMonsterMng::SendEnableState(int userIndex)
{
    PMSG_EVOMON_ENABLE state;
    state.Enable = Enable;
    ClientPacketSend(userIndex, &state, sizeof(state));
    if (Enable == 1)
    {
        PMSG_EVENT_FEATURE feature;
        feature.Value = 2;
        ClientPacketSend(userIndex, &feature, sizeof(feature));
    }
}

void CEvolutionMonsterMng::RequestBestScore(int userIndex)
{
    GDReqEvoMonMaxScore(userIndex);
}

void CEvolutionMonsterMng::SetBestScore(int userIndex, int32_t score)
{
    if (gObjIsUserIndex(userIndex) && gObj[userIndex].lpUserData != nullptr &&
        gObj[userIndex].lpUserData->lpEvolutionMonster != nullptr)
        gObj[userIndex].lpUserData->lpEvolutionMonster->EvoBestScore = score;
}

bool CEvolutionMonsterMng::IsEvolvedMonster(int index) const
{
    return gObjIndexInRange(index) && gObj[index].Class == EVO_MONSTER_CLASS && gObj[index].Level > 1;
}

int CEvolutionMonsterMng::GetOwnerIndex(int index) const
{
    return gObjIndexInRange(index) ? gObj[index].EvolutionOwner : -1;
}

void GDReqEvoMonMaxScore(int userIndex)
{
    if (!gObjIsUserIndex(userIndex))
        return;
    PMSG_REQ_EVOMON_MAX_SCORE request;
    request.Index = userIndex;
    FillName(request.Name, gObj[userIndex]);
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

void GDReqEvoMonScoreSave(int userIndex, int32_t score, int32_t damage)
{
    if (!gObjIsUserIndex(userIndex))
        return;
    PMSG_REQ_EVOMON_SCORE_SAVE request;
    request.Index = userIndex;
    FillName(request.Name, gObj[userIndex]);
    request.Score = score;
    request.Damage = damage;
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

void EvolutionMonsterOnSecond(OBJECT_DATA& o, int i, uint32_t now)
{
    using rules::InRange;
    const int cls = o.Class;
    if ((cls == EVO_MONSTER_CLASS || cls == EVO_SPECIAL_CLASS) &&
        static_cast<uint64_t>(now - o.SpawnTick) > static_cast<uint64_t>(g_EvoMonMng.TimeLimitMinutes()) * 60000)
        g_EvoMonMng.TimeLimitCheck(i);
    // A stamp set ahead (the awakened monster's short pause) is not due yet: the difference is signed.
    if (InRange(cls, EVO_AWAKENING_SUCCESS_CLASS, EVO_AWAKENING_FAIL_CLASS) &&
        static_cast<int32_t>(now - o.SpawnTick) > static_cast<int32_t>(EVO_AWAKENING_WAIT_MS))
        g_EvoMonMng.AwakeningTick(i);
}
