#include "world/events/siege/unity_battle_field.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "world/economy/personal_store.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/settings/ini_settings.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/notice_senders.h"

#include <cstring>
#include <utility>
#include <vector>

CUnityBattleField g_UnityBattleField;

namespace
{
constexpr int kInventoryPositions = 237;
constexpr int kPetItems[] = {6660, 6661};

bool OnBattlefield()
{
    return gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD;
}

bool User(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

void Text(int index, int number)
{
    GCNoticeSend(gLanguage.GetText(number), index, 1);
}

void Put(uint8_t* frame, int offset, const void* from, size_t size)
{
    std::memcpy(frame + offset, from, size);
}

void PutName(uint8_t* frame, int offset, const char* name)
{
    std::memcpy(frame + offset, name, strnlen(name, 10));
}

void SendToStorage(const uint8_t* frame, int size)
{
    wsKestrinLink.SendPacket(frame, size);
}

void CloseOpenShop(int index)
{
    if (gObj[index].PersonalShopOpen != 0)
        CPersonalStore::CloseShop(index);
}

// The refusal lines of a join: account, the second name text, name, home server code.
void JoinRefused(const OBJECT_DATA& o, const char* why)
{
    gLog.LogAdd("[UBF][GDReqJoinUnityBattleField][%s][%s][%s][ServerCode:%d] %s", o.AccountID, o.Name, o.Name,
                o.lpUserData->BattleCoreServerCode, why);
}

void SendCancel(int index, const char* name, uint8_t reason)
{
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[36] = {0xC1, 36, 0xF3, 0x07};
    PutName(frame, 4, o.AccountID);
    PutName(frame, 15, name);
    const int32_t user = index;
    Put(frame, 28, &user, 4);
    const uint16_t group = static_cast<uint16_t>(UnityBattleFieldGroup());
    Put(frame, 32, &group, 2);
    frame[34] = reason;
    SendToStorage(frame, sizeof frame);
}
// The head of the two reward requests (F3 05, F3 06): the index and the server group.
void RewardFrame(uint8_t (&frame)[36], uint8_t sub, int index)
{
    frame[0] = 0xC1;
    frame[1] = sizeof frame;
    frame[2] = 0xF3;
    frame[3] = sub;
    const int32_t values[] = {index, UnityBattleFieldGroup()};
    Put(frame, 4, &values[0], 4);
    Put(frame, 8, &values[1], 4);
}
} // namespace

int UnityBattleFieldGroup()
{
    return gConfigread.ServerCode / 20;
}

void CUnityBattleField::LoadData(const std::string& path)
{
    IsBattleCoreEvent = 1;
    IsNoticeWindow = 1;
    IsCharacterPromotion = 0;
    IniFile ini;
    if (!ini.Load(platform::NativePath(path)))
    {
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
        return;
    }
    IsBattleCoreEvent = ini.GetInt("BattleCore", "IsBattleCoreEvent", 1);
    IsNoticeWindow = ini.GetInt("BattleCore", "IsNoticeWindow", 1);
    IsCharacterPromotion = ini.GetInt("BattleCore", "IsCharacterPromotion", 0);
}

void CUnityBattleField::GDReqUBFAccountUserInfo(int index, int mode)
{
    if (!User(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[44] = {0xC1, 44, 0xF3, 0x01};
    const int32_t values[] = {index, UnityBattleFieldGroup(), OnBattlefield() ? 1 : 0};
    Put(frame, 4, &values[0], 4);
    PutName(frame, 8, o.AccountID);
    PutName(frame, 19, o.Name);
    Put(frame, 32, &values[1], 4);
    Put(frame, 36, &values[2], 4);
    frame[40] = static_cast<uint8_t>(mode);
    SendToStorage(frame, sizeof frame);
}

void GDReqJoinUnityBattleField(int index)
{
    if (!User(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (g_UnityBattleField.IsBattleCoreEvent == 0)
        return JoinRefused(o, "UBF not available.");
    if (OnBattlefield())
        return JoinRefused(o, "In UBF, Can not be Requested Join");
    if (o.MapServerMoveFlag != 0)
        return JoinRefused(o, "Map Of Move request was trying to Join UnityBattleField.");
    if (o.lpUserData->BattlefieldJoinedUnread != 0)
    {
        // A registration that may be stored: joining again would copy the character over its battlefield copy.
        JoinRefused(o, "The stored registration is not read: asked again.");
        return g_UnityBattleField.GDReqUBFAccountUserInfo(index, 0);
    }
    if (o.m_IfState.use != 0 && o.m_IfState.type == 1)
    {
        Text(index, 634);
        return JoinRefused(o, "Trading can't be to Join UnityBattleField.");
    }
    if (o.PersonalShopOpen != 0)
    {
        Text(index, 633);
        return JoinRefused(o, "Opened PShop can't be to Join UnityBattleField.");
    }
    gLog.LogAdd("[UBF][GDReqJoinUnityBattleField][%s][%s] Request To Join UnityBattleField", o.AccountID, o.Name);
    GJSetCharacterInfo(&o, index, 0);
    uint8_t frame[52] = {0xC1, 52, 0xF3, 0x02};
    PutName(frame, 4, o.AccountID);
    PutName(frame, 15, o.Name);
    PutName(frame, 26, o.Name);
    const int32_t user = index;
    Put(frame, 40, &user, 4);
    const uint16_t group = static_cast<uint16_t>(UnityBattleFieldGroup());
    Put(frame, 44, &group, 2);
    frame[46] = 1;
    const std::tm now = platform::LocalNow();
    frame[47] = static_cast<uint8_t>(now.tm_mon + 1);
    frame[48] = static_cast<uint8_t>(now.tm_mday);
    SendToStorage(frame, sizeof frame);
}

void DGAnsJoinUnityBattleField(int index, uint8_t result, uint16_t value)
{
    if (!User(index))
        return;
    OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[UBF][DGAnsJoinUnityBattleField][%s][%s] Answer is To Join UBF ResultCode: %d (0:NewJoin Succ/1:ReJoin "
                "Succ/2:Joined State/3:Already apply/4:2 PersonUpper/5:Server Limit)",
                o.AccountID, o.Name, result);
    if (result == 0 || result == 1)
    {
        Text(index, 631);
        o.lpUserData->BattlefieldRegistered = 1;
        CloseOpenShop(index);
        GDReqCopyCharcterInfo(index);
        return;
    }
    uint8_t frame[8] = {0xC1, 8, 0xCD, 0x02, result};
    Put(frame, 6, &value, 2);
    ClientPacketSend(index, frame, sizeof frame);
    Text(index, 632);
}

void GDReqCopyCharcterInfo(int index)
{
    if (!User(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (OnBattlefield())
    {
        gLog.LogAdd("[UBF][GDReqCopyCharcterInfo][%s][%s] Move(Copy Off) Fail, Don't Move because UBFServer", o.AccountID,
                    o.Name);
        return;
    }
    uint8_t frame[36] = {0xC1, 36, 0xF3, 0x03};
    const int32_t user = index;
    Put(frame, 4, &user, 4);
    PutName(frame, 8, o.AccountID);
    PutName(frame, 19, o.Name);
    const uint16_t group = static_cast<uint16_t>(UnityBattleFieldGroup());
    Put(frame, 30, &group, 2);
    frame[32] = static_cast<uint8_t>(g_UnityBattleField.IsCharacterPromotion);
    // The copy is of the stored character: its waiting saves go first.
    KestrinRequestSend(frame, sizeof frame, index);
    gLog.LogAdd("[UBF][GDReqCopyCharcterInfo][%s][%s] Move(Copy On) the Character Into UnityBattleField ", o.AccountID,
                o.Name);
    GDReqCopyPetItemInfo(index);
}

void CUnityBattleField::DGAnsCopyCharcterInfo(int index, uint8_t result, uint8_t error)
{
    if (!User(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (result != 1)
    {
        Text(index, 630);
        gLog.LogAdd("[UBF][DGAnsCopyCharcterInfo][%s][%s] Character Move(Copy Fail) Result: %d (2,3:Fail), ErrCode: %d "
                    "(2:No UserInfo / 3: No CharSlot)",
                    o.AccountID, o.Name, result, error);
        return;
    }
    Text(index, 629);
    gLog.LogAdd("[UBF][DGAnsCopyCharcterInfo][%s][%s] Character Move(Copy) Result: %d (1:Succes) ", o.AccountID, o.Name,
                result);
    gLog.LogAdd("[UBF][DGAnsCopyCharcterInfo][Copy Complete][%s][%s] CharInfoSave : Class=%d Level=%d LVPoint=%d "
                "Exp=%lld Str=%d Dex=%d Vit=%d Energy=%d Leadership:%d Map=%d Pk=%d",
                o.AccountID, o.Name, o.Class, o.Level, o.LevelUpPoint, static_cast<long long>(o.Experience), o.Strength,
                o.Dexterity, o.Vitality, o.Energy, o.Leadership, o.MapNumber.Value(), o.PkLevel);
    gObjLogInventoryItems(&o, 0);
    gObjLogSkills(&o);
    gLog.LogAdd("[UBF][DGAnsCopyCharacterInfo][%s][%s] Copy Infomation End", o.AccountID, o.Name);
}

void CUnityBattleField::ApplyJoinedState(int index, int registered)
{
    if (!User(index))
        return;
    if (registered == 1)
    {
        gObj[index].lpUserData->BattlefieldRegistered = 1;
        CloseOpenShop(index);
    }
    else
        gObj[index].lpUserData->BattlefieldRegistered = 0;
    const uint8_t frame[5] = {0xC1, 5, 0xCD, 0x01, static_cast<uint8_t>(registered == 1 ? 1 : 0)};
    ClientPacketSend(index, frame, sizeof frame);
}

void CUnityBattleField::GDReqCancelUnityBattleField(int index)
{
    if (!User(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (OnBattlefield())
    {
        gLog.LogAdd("[UBF][GDReqCancelUnityBattleField][%s][%s] In UBF, Can not be canceled", o.AccountID, o.Name);
        Text(index, 628);
        return;
    }
    SendCancel(index, o.Name, 1);
    gLog.LogAdd("[UBF][GDReqCancelUnityBattleField][%s][%s] Request to Cancel UBF", o.AccountID, o.Name);
}

void CUnityBattleField::GDReqCancelUnityBattleFieldOnDelete(int index, const char* name)
{
    if (!User(index) || name == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    if (OnBattlefield())
    {
        gLog.LogAdd("[UBF][GDReqCancelUnityBattleField][%s][%s] In UBF, Can not be canceled", o.AccountID, name);
        Text(index, 628);
        return;
    }
    SendCancel(index, name, 2);
    gLog.LogAdd("[UBF][GDReqCancelUnityBattleField][%s][%s] Request to Cancel UBF", o.AccountID, name);
}

void CUnityBattleField::DGAnsCancelUnityBattleField(int index, uint8_t cancelResult, uint8_t deleteResult)
{
    if (!User(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (cancelResult == 1)
    {
        Text(index, 627);
        o.lpUserData->BattlefieldRegistered = 0;
    }
    gLog.LogAdd("[UBF][DGAnsCancelUnityBattleField][%s][%s] Answer CancelUnityBattleField CancelResult:%d (1:Success), "
                "deleteResult:%d (1:Success) ",
                o.AccountID, o.Name, cancelResult, deleteResult);
    const uint8_t frame[5] = {0xC1, 5, 0xCD, 0x07, cancelResult};
    ClientPacketSend(index, frame, sizeof frame);
}

void GDReqUBFGetReward(int index, uint8_t kind)
{
    if (!gObjIsUserReady(index) || OnBattlefield())
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[36] = {};
    RewardFrame(frame, 0x06, index);
    frame[12] = kind;
    PutName(frame, 13, o.AccountID);
    PutName(frame, 24, o.Name);
    SendToStorage(frame, sizeof frame);
    gLog.LogAdd("[UBF][GDReqUBFGetReward][%d][%s][%s] UnityBattleFiled is asking WinnerItem", index, o.AccountID, o.Name);
}

void GDReqSetReceivedWinnerItem(int index, uint8_t kind)
{
    if (!gObjIsUserReady(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[36] = {};
    RewardFrame(frame, 0x05, index);
    PutName(frame, 12, o.AccountID);
    PutName(frame, 23, o.Name);
    frame[34] = 1;
    frame[35] = kind;
    SendToStorage(frame, sizeof frame);
    gLog.LogAdd("[UBF][GDReqSetReceivedWinnerItem] Index:%d ID:%s Name:%s RequestSetReceived WinnerItem ", index,
                o.AccountID, o.Name);
}

std::optional<int> BattleCoreRoamDistance(OBJECT_DATA& obj)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        return std::nullopt;
    if ((obj.Class == 644 || obj.Class == 645) && obj.MapNumber == 97)
        return g_EventMonSetBase.GetMoveDistance(obj.m_Index);
    if (obj.MapNumber == 102 && obj.PosNum >= 0)
        return g_EventMonSetBase.GetMoveDistance(obj.m_Index);
    return std::nullopt;
}

void GDReqCopyPetItemInfo(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pInventory == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    PacketWriter w = PacketWriter::Frame(0xC2, 0xF4);
    w.PutText(o.AccountID, 11).PutZeros(1).Put<int32_t>(index);
    std::vector<std::pair<uint8_t, uint64_t>> pets;
    for (int pos = 0; pos < kInventoryPositions; ++pos)
    {
        const CItem& item = o.pInventory[pos];
        if (item.IsItem() && (item.m_Code == kPetItems[0] || item.m_Code == kPetItems[1]))
            pets.emplace_back(static_cast<uint8_t>(pos), item.m_Serial);
    }
    w.Put<uint8_t>(static_cast<uint8_t>(pets.size())).PutZeros(3);
    w.Put<int32_t>(OnBattlefield() ? 1 : 0).Put<int32_t>(UnityBattleFieldGroup());
    for (const auto& [position, serial] : pets)
        w.Put<uint8_t>(position).PutZeros(7).Put<uint64_t>(serial);
    w.Finish();
    // The copy is of the stored pets: their waiting saves go first.
    if (!pets.empty())
        RequestOnStorageLink(w.Data(), static_cast<int>(w.Size()), index);
    gLog.LogAdd("[UBF][GDReqCopyPetItemInfo][%s][%s] Move(Copy) the PetInfo Into UnityBattleField", o.AccountID, o.Name);
}
