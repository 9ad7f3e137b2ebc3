// The mining requests of the client (head 4C), their validation and answers, the rewards with the miracle
// notice, the cancel on moves and the mining left unfinished at log-out.
#include "world/economy/mine_messages.h"
#include "world/economy/mine_system.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/wire/item_create.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/viewport_senders.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace MineMsg;

namespace
{
constexpr int kPickaxeCode = 41; // item (0,41)
constexpr uint8_t kTransformRingKind = 33;
constexpr int kNeededFreeCells = 40;
constexpr int kMaxDistance = 3;
constexpr int kFinalStage = 5;
constexpr uint8_t kRequestInsert = 0;
constexpr uint8_t kRequestDelete = 1;

const char* ResultName(int result)
{
    switch (result)
    {
    case MINESYSTEM_RESULT_NOT_EQUIPT_PICKAX: return "MINESYSTEM_RESULT_NOT_EQUIPT_PICKAX";
    case MINESYSTEM_RESULT_DOMINATED_OTHER_USER: return "MINESYSTEM_RESULT_DOMINATED_OTHER_USER";
    case MINESYSTEM_RESULT_DOMINATED_OTHER_TWINKLE: return "MINESYSTEM_RESULT_DOMINATED_OTHER_TWINKLE";
    case MINESYSTEM_RESULT_EQUIP_TRANSFORM_RING: return "MINESYSTEM_RESULT_EQUIP_TRANSFORM_RING";
    case MINESYSTEM_RESULT_LACK_OF_INVENTORY: return "MINESYSTEM_RESULT_LACK_OF_INVENTORY";
    case MINESYSTEM_RESULT_REQUEST_TRADE: return "MINESYSTEM_RESULT_REQUEST_TRADE";
    case MINESYSTEM_RESULT_OPEN_PSHOP: return "MINESYSTEM_RESULT_OPEN_PSHOP";
    case MINESYSTEM_RESULT_NOT_MATCH_MAPNUMBER: return "MINESYSTEM_RESULT_NOT_MATCH_MAPNUMBER";
    case MINESYSTEM_RESULT_NOT_MATCH_TWINKLE_TYPE: return "MINESYSTEM_RESULT_NOT_MATCH_TWINKLE_TYPE";
    case MINESYSTEM_RESULT_INVALID_STAGE: return "MINESYSTEM_RESULT_INVALID_STAGE";
    case MINESYSTEM_RESULT_INVALID_DISTANCE: return "MINESYSTEM_RESULT_INVALID_DISTANCE";
    default: return "MINESYSTEM_RESULT_UNKNOWN";
    }
}

TwinkleData DataOf(const MINE_TWINKLE* t)
{
    if (t == nullptr)
        return TwinkleData{};
    return TwinkleData{static_cast<uint16_t>(t->Miner), t->Index, t->Type, t->Map, static_cast<uint8_t>(t->Stage)};
}

bool IsTwinkleClass(int type)
{
    return type >= 605 && type <= 607;
}

bool TradeOrTransaction(const OBJECT_DATA& o)
{
    return o.pTransaction == 1 || (o.m_IfState.use != 0 && o.m_IfState.type == 1);
}

bool WearsTransformRing(const OBJECT_DATA& o)
{
    for (int position : {10, 11})
    {
        const CItem& ring = o.pInventory[position];
        if (ring.IsItem() && ItemAttribute[ring.m_Code].KindB == kTransformRingKind)
            return true;
    }
    return false;
}

void LogRefusal(const OBJECT_DATA& o, int result, int map, int type, int index, int stage)
{
    gLog.LogAdd("[MineSystem][CheckValidationMineState][ERROR][%s][%s][%s][Map:%d][Type:%d][Index:%d][Stage:%d]",
                ResultName(result), o.AccountID, o.Name, map, type, index, stage);
}

bool KicksClient(int result)
{
    return result == MINESYSTEM_RESULT_NOT_EQUIPT_PICKAX || result == MINESYSTEM_RESULT_INVALID_TWINKLE_INDEX ||
           result == MINESYSTEM_RESULT_INVALID_USERINDEX;
}

// Copies a received frame into its record; a frame shorter than the record is logged and refused.
template <typename Record> bool ReadFrame(const uint8_t* frame, int length, const char* what, int index, Record& out)
{
    if (length < static_cast<int>(sizeof(Record)))
    {
        gLog.LogAdd("[MineSystem] %s of %d bytes is shorter than %d [%d]", what, length,
                    static_cast<int>(sizeof(Record)), index);
        return false;
    }
    std::memcpy(&out, frame, sizeof(out));
    return true;
}

template <typename Frame> Frame Framed(uint8_t sub)
{
    Frame f{};
    f.c = 0xC1;
    f.size = sizeof(Frame);
    f.head = kHead;
    f.sub = sub;
    return f;
}
} // namespace

void CMineSystem::SendMineAnswer(int index, const MINE_TWINKLE* t, int jewelCount, int result)
{
    GCMineAnswer a = Framed<GCMineAnswer>(0x00);
    a.data = DataOf(t);
    a.jewelCount = jewelCount;
    a.result = result;
    ClientPacketSend(index, &a, sizeof(a));
}

void CMineSystem::SendRewardAnswer(int index, const MINE_TWINKLE* t, int result)
{
    GCRewardAnswer a = Framed<GCRewardAnswer>(0x01);
    a.data = DataOf(t);
    a.result = result;
    ClientPacketSend(index, &a, sizeof(a));
}

void CMineSystem::PayAndReset(int user, MINE_TWINKLE& t, bool notify)
{
    GiveRewardItem(user, t.Type, t.Stage, notify);
    ResetTwinkleInfo(user, t.Index, false);
}

bool CMineSystem::CheckValidationMineState(int index, int twinkleIndex, int twinkleType, int map, int packetUser,
                                           int& result, bool rewardMode)
{
    if (!gObjIsUserIndex(index) || !gObjIsUserIndex(packetUser) || packetUser != index)
    {
        result = MINESYSTEM_RESULT_INVALID_USERINDEX;
        const OBJECT_DATA* o = gObjIndexInRange(index) ? &gObj[index] : nullptr;
        gLog.LogAdd("[MineSystem][CheckValidationMineState][ERROR][MINESYSTEM_RESULT_INVALID_USERINDEX][%s][%s][Map:%d]"
                    "[Type:%d]",
                    o != nullptr ? o->AccountID : "", o != nullptr ? o->Name : "", map, twinkleType);
        return false;
    }
    OBJECT_DATA& o = gObj[index];
    MINE_TWINKLE* t = Twinkle(twinkleIndex);
    if (t == nullptr)
    {
        result = MINESYSTEM_RESULT_INVALID_TWINKLE_INDEX;
        gLog.LogAdd("[MineSystem][CheckValidationMineState][ERROR][MINESYSTEM_RESULT_INVALID_TWINKLE_INDEX][%s][%s][Map:"
                    "%d][Index:%d][Type:%d]",
                    o.AccountID, o.Name, map, twinkleIndex, twinkleType);
        return false;
    }
    const auto refuse = [&](int code) {
        result = code;
        LogRefusal(o, code, map, twinkleType, twinkleIndex, t->Stage);
        return false;
    };
    if (!rewardMode)
    {
        if (o.pInventory[0].m_Code != kPickaxeCode)
            return refuse(MINESYSTEM_RESULT_NOT_EQUIPT_PICKAX);
        if (WearsTransformRing(o))
            return refuse(MINESYSTEM_RESULT_EQUIP_TRANSFORM_RING);
    }
    const bool tradeBusy = TradeOrTransaction(o);
    if (tradeBusy || o.PersonalShopOpen != 0)
    {
        if (t->Miner == index && t->Stage > 0)
            PayAndReset(index, *t, true);
        return refuse(tradeBusy ? MINESYSTEM_RESULT_REQUEST_TRADE : MINESYSTEM_RESULT_OPEN_PSHOP);
    }
    if (gObjInventoryCountFreeSpots(index, 1, 1) < kNeededFreeCells)
        return refuse(MINESYSTEM_RESULT_LACK_OF_INVENTORY);
    if (t->Occupied != 0 && t->Miner != index)
        return refuse(MINESYSTEM_RESULT_DOMINATED_OTHER_USER);
    int held = 0;
    for (const auto& [key, record] : twinkles_)
        held += record.Occupied != 0 && record.Miner == index ? 1 : 0;
    if (held > 1)
    {
        for (auto& [key, record] : twinkles_)
            if (record.Occupied != 0 && record.Miner == index)
                PayAndReset(index, record, true);
        return refuse(MINESYSTEM_RESULT_DOMINATED_OTHER_TWINKLE);
    }
    if (twinkleType != t->Type)
    {
        if (t->Type != 0 && t->Index != 0 && t->Stage > 0)
            PayAndReset(index, *t, true);
        else if (!IsTwinkleClass(t->Type) && gObj[twinkleIndex].Life <= 0 && gObj[twinkleIndex].MapNumber == map)
            gObjLifeCheck(&gObj[twinkleIndex], &o, 0, 0, 0, 0, 0, 0, 0);
        return refuse(MINESYSTEM_RESULT_NOT_MATCH_TWINKLE_TYPE);
    }
    int code = -1;
    if (t->Stage > kFinalStage || (!rewardMode && t->Stage == kFinalStage))
        code = MINESYSTEM_RESULT_INVALID_STAGE;
    else if (map != t->Map || o.MapNumber != t->Map)
        code = MINESYSTEM_RESULT_NOT_MATCH_MAPNUMBER;
    else if (std::abs(o.X - gObj[twinkleIndex].X) > kMaxDistance || std::abs(o.Y - gObj[twinkleIndex].Y) > kMaxDistance)
        code = MINESYSTEM_RESULT_INVALID_DISTANCE;
    if (code < 0)
        return true;
    const int stage = t->Stage;
    refuse(code);
    if (stage > 0)
        PayAndReset(index, *t, true);
    return false;
}

void CMineSystem::CGReqMineTwinkle(const uint8_t* packet, int length, int index)
{
    CGMine r;
    if (!ReadFrame(packet, length, "mine request", index, r))
        return;
    if (!gObjIsUserNotClosing(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.m_IfState.use != 0 && o.m_IfState.type == 6)
        return;
    if (IsStoredMiningUnread(index))
    {
        gLog.LogAdd("[MineSystem][MineTwinkle][REFUSED][%s][%s][Index:%d] the stored unfinished mining is not read: "
                    "no new mining",
                    o.AccountID, o.Name, +r.twinkle);
        SendMineAnswer(index, FindTwinkle(r.twinkle), 0, MINESYSTEM_RESULT_DOMINATED_OTHER_TWINKLE);
        return;
    }
    int result = 0;
    if (!CheckValidationMineState(index, r.twinkle, r.type, r.map, r.user, result, false))
    {
        if (KicksClient(result))
            GCAntiHackKickSend(index);
        else
            SendMineAnswer(index, FindTwinkle(r.twinkle), 0, result);
        return;
    }
    MINE_TWINKLE& t = *Twinkle(r.twinkle);
    const auto row = success_.find(t.Type);
    const int dec = row != success_.end() ? row->second.DurabilityDec : 0;
    CItem& pickaxe = o.pInventory[0];
    if (pickaxe.m_Durability < static_cast<float>(dec))
    {
        gLog.LogAdd("[MineSystem][CheckValidationMineState][ERROR][MINESYSTEM_RESULT_LACK_OF_PICKAX_DURABILITY][%s][%s]"
                    "[Type:%d][Index:%d][Stage:%d]",
                    o.AccountID, o.Name, t.Type, t.Index, t.Stage);
        SendMineAnswer(index, &t, 0, MINESYSTEM_RESULT_LACK_OF_PICKAX_DURABILITY);
        return;
    }
    pickaxe.m_Durability -= static_cast<float>(dec);
    GCItemDurabilityChangeSend(index, 0, static_cast<uint8_t>(pickaxe.m_Durability), 0);

    int jewels = 0;
    int answer = MINESYSTEM_RESULT_SUCCESS;
    if (IsSuccessStage(t.Type, t.Stage))
    {
        t.Occupied = 1;
        t.Miner = index;
        o.lpUserData->MiningFlag = 1;
        ++t.Stage;
        if (t.Stage == kFinalStage)
            answer = MINESYSTEM_RESULT_SUCCESS_FINAL;
        else
            for (const MINE_REWARD_INFO& reward : rewards_)
                if (reward.Type == t.Type && reward.Stage == t.Stage)
                {
                    jewels = reward.JewelCount;
                    break;
                }
    }
    else
    {
        gLog.LogAdd("[MineSystem][MineTwinkle][FAIL][%s][%s][Type:%d][Index:%d][Stage:%d][TotalDecrementDur:%d]",
                    o.AccountID, o.Name, t.Type, t.Index, t.Stage, (t.Stage + 1) * dec);
        ResetTwinkleInfo(index, t.Index, true);
        answer = MINESYSTEM_RESULT_FAIL;
    }
    SendMineAnswer(index, &t, jewels, answer);
}

void CMineSystem::CGReqRewardMineTwinkle(const uint8_t* packet, int length, int index)
{
    CGReward r;
    if (!ReadFrame(packet, length, "reward request", index, r))
        return;
    int result = 0;
    if (!CheckValidationMineState(index, r.mine.twinkle, r.mine.type, r.mine.map, r.mine.user, result, true))
    {
        if (KicksClient(result))
            GCAntiHackKickSend(index);
        else
            SendRewardAnswer(index, FindTwinkle(r.mine.twinkle), result);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    MINE_TWINKLE& t = *Twinkle(r.mine.twinkle);
    int answer = MINESYSTEM_RESULT_SUCCESS;
    if (r.take == 1)
    {
        if (GiveRewardItem(index, t.Type, t.Stage, true))
        {
            if (t.Stage == kFinalStage)
            {
                const uint8_t fireworks[7] = {0xC1, 0x07, 0xF3, 0x40, 0x00, static_cast<uint8_t>(o.X),
                                              static_cast<uint8_t>(o.Y)};
                GCSendToViewportUsers(&o, fireworks, sizeof(fireworks));
                ClientPacketSend(index, fireworks, sizeof(fireworks));
            }
            gLog.LogAdd("[MineSystem][RewardMineTwinkle][GiveRewardItem][END][%s][%s][Type:%d][Index:%d][Stage:%d]",
                        o.AccountID, o.Name, t.Type, t.Index, t.Stage);
            answer = MINESYSTEM_RESULT_REWARD;
        }
        else
        {
            gLog.LogAdd("[MineSystem][RewardMineTwinkle][GiveRewardItem][ERROR][%s][%s][Type:%d][Index:%d][Stage:%d]",
                        o.AccountID, o.Name, t.Type, t.Index, t.Stage);
            answer = MINESYSTEM_RESULT_NO_REWARD;
        }
    }
    SendRewardAnswer(index, &t, answer);
    ResetTwinkleInfo(index, t.Index, false);
}

void CMineSystem::CGReqTwinkleGone(const uint8_t* packet, int length, int index)
{
    CGTwinkleGone r;
    if (!ReadFrame(packet, length, "twinkle-gone request", index, r))
        return;
    const MINE_TWINKLE* t = FindTwinkle(r.twinkle);
    if (t == nullptr || IsTwinkleClass(t->Type) || !gObjIndexInRange(r.twinkle) || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& twinkle = gObj[r.twinkle];
    if (twinkle.Life <= 0 && twinkle.MapNumber == r.map)
        gObjLifeCheck(&twinkle, &gObj[index], 0, 0, 0, 0, 0, 0, 0);
}

bool CMineSystem::GiveRewardItem(int index, int type, int stage, bool notify)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return false;
    const OBJECT_DATA& o = gObj[index];
    const bool miracle = IsMiracle(type, stage);
    if (miracle)
        gLog.LogAdd("[MineSystem][GiveRewardItem][Miracle][TwinkleType:%d][Stage:%d][%s][%s]", type, stage,
                    o.AccountID, o.Name);
    const MINE_REWARD_INFO* first = nullptr;
    for (const MINE_REWARD_INFO& row : miracle ? pandoraRewards_ : rewards_)
    {
        if (row.Type != type || row.Stage != stage)
            continue;
        if (first == nullptr)
            first = &row;
        gLog.LogAdd("[MineSystem][GiveRewardItem][START][%s][%s][Type:%d][Stage:%d][ItemType:%d][ItemIndex:%d]"
                    "[Count:%d]",
                    o.AccountID, o.Name, type, stage, row.NotifyItemCat, row.NotifyItemIndex, row.JewelCount);
        for (const MINE_REWARD_ITEM& item : row.Items)
            for (int n = 0; n < item.ItemCount; ++n)
            {
                ItemCreate(index, ITEM_CREATE_MINING, 0, 0, item.ItemCat * 512 + item.ItemIndex,
                           static_cast<uint8_t>(item.ItemLevel), 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0);
                gLog.LogAdd("[MineSystem][GiveRewardItem][%s][%s][Item Type:%d][Index:%d][Level:%d]", o.AccountID,
                            o.Name, item.ItemCat, item.ItemIndex, item.ItemLevel);
            }
    }
    if (first != nullptr && miracle && notify)
        NotifyMiracle(o, *first);
    return first != nullptr;
}

void CMineSystem::NotifyMiracle(const OBJECT_DATA& user, const MINE_REWARD_INFO& row)
{
    const auto map = mapNames_.find(user.MapNumber);
    if (map == mapNames_.end())
        return;
    const int code = row.NotifyItemCat * 512 + row.NotifyItemIndex;
    const char* itemName = code >= 0 && code < MAX_ITEM_CODE ? ItemAttribute[code].Name : "";
    const std::string jewels = std::to_string(row.JewelCount);
    const std::string server = std::to_string(gConfigread.ServerCode % 20 + 1);
    const std::string text =
        FillTextFields(gLanguage.GetText(588), {user.Name, itemName, jewels, server, map->second});
    const int group = g_MapServerManager.OwnRecord() != nullptr ? g_MapServerManager.GetMapSvrGroup() : -1;
    GDReqMapSvrMsgMultiCast(group, text.c_str());
}

bool CMineSystem::IsMining(int index) const
{
    return gObjIsUserIndex(index) && gObj[index].lpUserData != nullptr && gObj[index].lpUserData->MiningFlag == 1;
}

int CMineSystem::CancelMining(int index)
{
    for (auto& [key, t] : twinkles_)
    {
        if (t.Miner != index || t.Occupied == 0)
            continue;
        GCCancelNotice n = Framed<GCCancelNotice>(0x02);
        n.data = DataOf(&t);
        ClientPacketSend(index, &n, sizeof(n));
        PayAndReset(index, t, true);
        return 1;
    }
    return 0;
}

void CMineSystem::CheckIsUPTUserWhenDisconnect(int index)
{
    for (auto& [key, t] : twinkles_)
    {
        if (t.Miner != index || t.Occupied == 0)
            continue;
        const OBJECT_DATA& o = gObj[index];
        if (t.Stage > 0 && IsStoredMiningUnread(index))
            gLog.LogAddColor(LOG_RED,
                             "[MineSystem][CheckIsUPTUserWhenDisconnect][REFUSED][%s][%s][Type:%d][Index:%d][Stage:%d] "
                             "the stored unfinished mining is not read: not replaced",
                             o.AccountID, o.Name, t.Type, t.Index, t.Stage);
        else if (t.Stage > 0)
        {
            gLog.LogAdd("[MineSystem][CheckIsUPTUserWhenDisconnect][Request Insert Reward][%s][%s][Type:%d][Index:%d]"
                        "[Stage:%d]",
                        o.AccountID, o.Name, t.Type, t.Index, t.Stage);
            GDReqMineModifyUPTUserInfo(index, t.Type, t.Stage, kRequestInsert);
        }
        ResetTwinkleInfo(index, t.Index, false);
        return;
    }
}

void CMineSystem::GDReqMineModifyUPTUserInfo(int index, uint16_t type, int32_t stage, uint8_t request)
{
    GDModifyUPTUserInfo m = Framed<GDModifyUPTUserInfo>(0x00);
    m.user = static_cast<uint16_t>(index);
    std::memcpy(m.name, gObj[index].Name, sizeof(m.name));
    m.type = type;
    m.stage = stage;
    m.request = request;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CMineSystem::GiveRewardItemToUPTUser(int index, uint16_t type, int32_t stage)
{
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER)
        return;
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[MineSystem][GiveRewardItemToUPTUser][START][%s][%s][Type:%d][Stage:%d]", o.AccountID, o.Name, type,
                stage);
    if (GiveRewardItem(index, type, stage, false))
    {
        gLog.LogAdd("[MineSystem][GiveRewardItemToUPTUser][END][%s][%s][Type:%d][Stage:%d]", o.AccountID, o.Name, type,
                    stage);
        GDReqMineModifyUPTUserInfo(index, 0, 0, kRequestDelete);
    }
    else
        gLog.LogAdd("[MineSystem][GiveRewardItemToUPTUser][ERROR][%s][%s][Type:%d][Stage:%d]", o.AccountID, o.Name,
                    type, stage);
}

void CMineSystem::DGAnsCheckUPTUserInfo(const uint8_t* frame, int size)
{
    DGCheckUPTUserInfo a;
    if (!ReadFrame(frame, size, "check answer", -1, a))
        return;
    if (a.found == 1)
    {
        unread_.erase(a.user);
        GiveRewardItemToUPTUser(a.user, a.type, a.stage);
    }
    else if (a.found == 0)
        unread_.erase(a.user);
    else if (a.found == kCheckUnread && gObjIsUserIndex(a.user) && gObj[a.user].Type == OBJ_USER)
    {
        const OBJECT_DATA& o = gObj[a.user];
        const std::string name(a.name, strnlen(a.name, 10));
        if (name != std::string(o.Name, strnlen(o.Name, 10)))
        {
            gLog.LogAdd("[MineSystem] the unread check of [%s] is not for the user [%s][%s] of index %d: dropped",
                        name.c_str(), o.AccountID, o.Name, a.user);
            return;
        }
        unread_[a.user] = name;
        gLog.LogAddColor(LOG_RED,
                         "[MineSystem] [%s][%s] unfinished mining could not be read by the storage service: no mining "
                         "until it is read",
                         o.AccountID, o.Name);
        // A twinkle taken while the check was on its way pays now: kept at log-out it would replace the stored one.
        if (IsMining(a.user))
            CancelMining(a.user);
    }
}

bool CMineSystem::IsStoredMiningUnread(int index) const
{
    const auto found = unread_.find(index);
    if (found == unread_.end() || !gObjIndexInRange(index))
        return false;
    const char* name = gObj[index].Name;
    return found->second == std::string(name, strnlen(name, 10));
}

void CMineSystem::DGAnsModifyUPTUserInfo(const uint8_t* frame, int size)
{
    DGModifyUPTUserInfo a;
    if (!ReadFrame(frame, size, "UPT answer", -1, a))
        return;
    if (!gObjIndexInRange(a.user))
        return;
    const OBJECT_DATA& o = gObj[a.user];
    if (a.result != 1)
        gLog.LogAdd("[MineSystem][UPT Info][DELETE/INSERT][ERROR][ID:%s][Name:%s]", o.AccountID, o.Name);
    else if (a.request == kRequestInsert)
        gLog.LogAdd("[MineSystem][UPT Info][INSERT][SUCCESS][%d]", a.user);
    else if (a.request == kRequestDelete)
        gLog.LogAdd("[MineSystem][UPT Info][DELETE][SUCCESS][ID:%s][Name:%s]", o.AccountID, o.Name);
    else
        gLog.LogAdd("[MineSystem][UPT Info][DELETE][ERROR][Undefined Request Type][ID:%s][Name:%s]", o.AccountID,
                    o.Name);
}
