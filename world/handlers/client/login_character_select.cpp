#include "world/handlers/client/login_character_select.h"

#include "common/account_scramble.h"
#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/settings/connect_member.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/objects/char_alias_list.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/join_senders.h"
#include "world/handlers/client/request_guards.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/guild_class.h"

#include <cstring>
#include <string>

namespace CL = ClientLoginMsg;
namespace PL = PellamLoginMsg;

namespace
{
constexpr const char* kSource = "protocol";

template <size_t N>
void CopyField(char (&to)[N], const char* from, size_t n)
{
    const size_t copy = from != nullptr ? strnlen(from, std::min(n, N)) : 0;
    std::memset(to, 0, N);
    std::memcpy(to, from, copy);
}

// A fixed field of the frame as a terminated text of at most n characters.
std::string FieldText(const char* field, size_t n)
{
    return std::string(field, strnlen(field, n));
}

const char* AddressOf(int index)
{
    const USER_DATA* user = gObj[index].lpUserData;
    return user != nullptr ? user->IpAddress : "";
}

void SendResult(int index, uint8_t head, uint8_t sub, uint8_t result)
{
    CL::ResultMessage m{};
    m.h.set(head, sub, sizeof(m));
    m.result = result;
    ClientPacketSend(index, &m, sizeof(m));
}

void RefuseLogin(int index, uint8_t result)
{
    GCLoginResultSend(index, result);
    CloseClient(index);
}

void SendTextNotice(int index, uint8_t type, int text)
{
    NoticeSendToUser(index, type, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
}

bool IsAccountUnlocked(int index)
{
    const USER_DATA* user = gObj[index].lpUserData;
    return user != nullptr && user->AccountUnlocked != 0;
}

int VipTypeOf(int index)
{
    const USER_DATA* user = gObj[index].lpUserData;
    return user != nullptr ? user->VipType : 0;
}

// The classes that need a flag of the account, with the refusal line of each.
struct ClassFlagRule
{
    uint8_t classByte;
    uint8_t flag;
    const char* refusal;
};

constexpr ClassFlagRule kClassFlagRules[] = {
    {0x30, 4, "error-L1: Magumsa Character create error [%s]"},
    {0x40, 2, "error-L1: Darklord Character create error [%s]"},
    {0x50, 1, "error-L1: Summoner Character create error [%s]"},
    {0x60, 8, "error-L1: RageFighter Character create error [%s]"},
    {0x70, 16, "error-L1: GrowLancer Character create error [%s]"},
};

constexpr int kCharacterNameUse = 1; // of the prohibited symbols

// Bytes 1-31 and 127 (the name ends at its first zero).
bool HasControlByte(const char* name)
{
    for (const char* c = name; *c != '\0'; ++c)
    {
        const auto byte = static_cast<uint8_t>(*c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

// The stored key name of a battlefield character from the per-user name table.
std::string BattlefieldKeyName(int index, const std::string& requested, int slot)
{
    const USER_DATA* user = gObj[index].lpUserData;
    if (user == nullptr)
        return requested;
    const auto& names = user->CharAliasList;
    const bool sameDisplayName = CharAliasListHasDuplicate(names);
    if (sameDisplayName)
    {
        if (slot > 2)
        {
            gLog.LogAdd("[UBF][CNAMECONVERT][ConvertSlotIndexToName] Map Join Request Fail, Wrong SlotIndex :%d. "
                        "Default (ChName,RealName): (%s,%s)",
                        slot, FieldText(names[0].ChName, 10).c_str(), FieldText(names[0].RealName, 10).c_str());
            slot = 0;
        }
        return FieldText(names[slot].ChName, 10);
    }
    for (const CharAliasEntry& entry : names)
        if (requested == FieldText(entry.RealName, 10))
            return FieldText(entry.ChName, 10);
    return FieldText(names[0].ChName, 10);
}
} // namespace

void GCLoginResultSend(int index, uint8_t result)
{
    SendResult(index, 0xF1, 0x01, result);
}

void GCCharDeleteResultSend(int index, uint8_t result)
{
    SendResult(index, 0xF3, 0x02, result);
}

void GCCharCreateFailSend(int index, const char* name)
{
    CL::CreateResult m{};
    m.h.set(0xF3, 0x01, sizeof(m));
    m.result = 0;
    CopyField(m.name, name, CL::kNameSize);
    ClientPacketSend(index, &m, sizeof(m));
}

PL::GJAccountRequest BuildAccountRequest(const CL::LoginRequest& login, int index, const char* machineId,
                                         const char* address)
{
    PL::GJAccountRequest request{};
    request.h.set(PL::kAccountRequest, sizeof(request));
    std::memcpy(request.account, login.account, sizeof(request.account));
    std::memcpy(request.password, login.password, sizeof(request.password));
    request.index = static_cast<uint16_t>(index);
    CopyField(request.machineId, machineId, CL::kMachineIdSize);
    CopyField(request.ip, address, sizeof(request.ip) - 1);
    return request;
}

CL::StorageCreateRequest BuildCharacterCreateRequest(int index, const char* account, const char* name,
                                                     uint8_t classByte)
{
    CL::StorageCreateRequest request{};
    request.h.set(0x04, sizeof(request));
    request.index = static_cast<uint16_t>(index);
    CopyField(request.account, account, CL::kAccountSize);
    CopyField(request.name, name, CL::kNameSize);
    request.classByte = classByte;
    return request;
}

CL::StorageDeleteRequest BuildCharacterDeleteRequest(int index, const char* account, const char* name)
{
    CL::StorageDeleteRequest request{};
    request.h.set(0x05, sizeof(request));
    request.index = static_cast<uint16_t>(index);
    CopyField(request.account, account, CL::kAccountSize);
    CopyField(request.name, name, CL::kNameSize);
    return request;
}

uint8_t ClassCreateFlagOf(uint8_t classByte)
{
    for (const ClassFlagRule& rule : kClassFlagRules)
        if (rule.classByte == classByte)
            return rule.flag;
    return 0;
}

void CGLoginRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIsUserIndex(index))
        return;
    const auto* login = ClientFrameAs<CL::LoginRequest>(packet, length, index, "CGLoginRecv");
    if (login == nullptr)
    {
        RefuseLogin(index, 6);
        return;
    }
    if (std::memcmp(login->version, g_MapServerManager.ClientVersion(), CL::kVersionSize) != 0)
    {
        RefuseLogin(index, 6);
        return;
    }

    char account[CL::kAccountSize + 1] = {};
    std::memcpy(account, login->account, CL::kAccountSize);
    AccountScramble(account, CL::kAccountSize);
    char machineId[CL::kMachineIdSize + 1] = {};
    std::memcpy(machineId, login->machineId, strnlen(login->machineId, CL::kMachineIdSize));

    if (std::strchr(account, '%') != nullptr)
    {
        gLog.LogAddColor(LOG_RED, "[%d] Possible Crash attempt IP: %s ", index, AddressOf(index));
        RefuseLogin(index, 6);
        return;
    }
    const std::string serial = FieldText(login->serial, CL::kSerialSize);
    if (serial != g_MapServerManager.ClientSerial())
    {
        gLog.LogAddColor(LOG_RED, "error-L1: Serial error [%s] [%s]", account, serial.c_str());
        RefuseLogin(index, 6);
        return;
    }
    if (machineId[0] == '\0')
    {
        gLog.LogAddColor(LOG_RED, "[LOGIN ERROR] HWID is EMPTY, [Index]: %d [IP]: %s", index, AddressOf(index));
        CloseClient(index);
        return;
    }
    if ((gConfigread.ConnectMemberLoad == 1 || gConfigread.IsTestServer == 1) && !gConMember.IsMember(account))
        gLog.LogAdd("Login refused : (%d)%s [%s]: not on the member list (result 2)", index, account,
                    AddressOf(index));
    if (gConfigread.ConnectMemberLoad == 1 && !gConMember.IsMember(account))
    {
        GCLoginResultSend(index, 2);
        return;
    }
    if (gConfigread.IsTestServer == 1 && !gConMember.IsMember(account))
    {
        GCLoginResultSend(index, 2);
        SendTextNotice(index, 0, 518);
        return;
    }
    if (!PacketCheckTime(index))
    {
        gLog.LogAdd("error-L2 : Login time is over [%d][%s]", index, account);
        CloseClient(index);
        return;
    }

    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected != PLAYER_CONNECTED)
    {
        gLog.LogAdd("error-L2: Authentication is allowed after connected [%d][%s]", index, account);
        CloseClient(index);
        return;
    }
    if (obj.LoginRequested != 0)
    {
        if (obj.LoginRequested == 1)
            gLog.LogAdd("error: It is after authentication information is sended [%d][%s][%s]", index, account,
                        AddressOf(index));
        else
            gLog.LogAdd("error: %d %s %d", obj.LoginRequested, kSource, 2844);
        return;
    }

    const PL::GJAccountRequest request = BuildAccountRequest(*login, index, machineId, AddressOf(index));
    const uint32_t now = GetTickCount();
    obj.ClientTickValue = login->clientTick;
    obj.LoginTick = now;
    obj.ConnectTick = now;
    obj.LastLiveTick = now;
    obj.ClientTickCheck = 1;
    ++obj.LoginAttempts;
    obj.LoginRequestTick = now;
    obj.LoginRequested = 1;
    CopyField(obj.AccountID, account, CL::kAccountSize);
    obj.AccountRestrictFlag = 0;
    // What an earlier connection of this slot left behind must not carry over to this account.
    obj.ClassCreateFlags = 0;
    obj.ClassLevelFlags = 0;
    obj.CharDeleteAllowed = 0;
    obj.HackCheckCount = 0;
    obj.MoveAuthLogin = 0;
    if (USER_DATA* user = obj.lpUserData)
    {
        CopyField(user->MachineID, machineId, CL::kMachineIdSize);
        user->VipType = 0;
        user->AccountUnlocked = 0;
    }
    IssueAnswerTicket(AnswerKind::Login, index, std::string(account, strnlen(account, CL::kAccountSize)));
    AccountRequestSend(request, account);
    gLog.LogAdd("Attempt to Login : (%d)%s (MachineID:%s)", index, account, machineId);
    obj.MapServerMoveRequested = 0;
    obj.MapServerMoveFlag = 0;
    obj.MapServerMoveAtEntry = 0;
}

void CGUserSelCloseRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
        return;
    const auto* request = ClientFrameAs<CL::LogoutRequest>(packet, length, index, "CGUserSelCloseRecv");
    if (request == nullptr)
        return;
    static const char* const kLines[] = {
        "[UserSelClose] Go Exit [%s][%s] Map:[%d][%d/%d]",
        "[UserSelClose] Go CharSelect [%s][%s] Map:[%d][%d/%d]",
        "[UserSelClose] Go ServerList [%s][%s] Map:[%d][%d/%d]",
    };
    if (request->kind > CLOSE_TYPE_SERVER_SELECT)
        return;
    gObjBeginClose(index, request->kind);
    const OBJECT_DATA& obj = gObj[index];
    gLog.LogAdd(kLines[request->kind], obj.AccountID, obj.Name, obj.MapNumber.Value(), obj.X.Value(), obj.Y.Value());
}

void CGClientHackCheckRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
        return;
    const auto* check = ClientFrameAs<CL::HackCheck>(packet, length, index, "CGClientHackCheckRecv");
    if (check == nullptr)
        return;
    OBJECT_DATA& obj = gObj[index];
    if (check->code != 0)
    {
        gLog.LogAddColor(LOG_RED, "error-L1 : HackCheck [%s][%s] 0x%x 0x%x", obj.AccountID, obj.Name, check->code,
                         check->value);
        return;
    }
    if (obj.HackCheckCount < 100)
    {
        gLog.LogAddColor(LOG_RED, "error-L1 : HackCheck [%s][%s] 0x%x 0x%x", obj.AccountID, obj.Name, 0,
                         check->value);
        ++obj.HackCheckCount;
    }
}

void CGPCharacterCreate(const uint8_t* packet, int length, int index)
{
    const auto* create = ClientFrameAs<CL::CharacterCreate>(packet, length, index, "CGPCharacterCreate");
    if (create == nullptr)
        return;
    char name[CL::kNameSize + 1] = {};
    std::memcpy(name, create->name, CL::kNameSize);
    if (!PacketCheckTime(index))
    {
        GCCharCreateFailSend(index, name);
        return;
    }
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected < PLAYER_LOGGED)
    {
        gLog.LogAdd("Requested to create character before authentication [%d][%s]", index, AddressOf(index));
        CloseClient(index);
        return;
    }
    if (obj.Connected == PLAYER_PLAYING)
    {
        gLog.LogAdd("[Anti-HACK][CGPCharacterCreate] Attempted Character Create during GamePlay [%s][%s]",
                    obj.AccountID, obj.Name);
        GCAntiHackKickSend(index);
        return;
    }
    int refusalText = 0;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        refusalText = 620;
    else if (!IsAccountUnlocked(index))
        refusalText = 512;
    else if (gConfigArdo.CanCreateChar(VipTypeOf(index)) == 0)
        refusalText = 513;
    if (refusalText != 0)
    {
        SendTextNotice(index, 1, refusalText);
        GCCharCreateFailSend(index, name);
        return;
    }

    const uint8_t classByte = create->classByte;
    if ((classByte & ~0x70) != 0)
    {
        GCCharCreateFailSend(index, name);
        return;
    }
    for (const ClassFlagRule& rule : kClassFlagRules)
        if (rule.classByte == classByte && (obj.ClassCreateFlags & rule.flag) == 0)
        {
            gLog.LogAddColor(LOG_RED, rule.refusal, obj.AccountID);
            GCCharCreateFailSend(index, name);
            return;
        }

    if (HasControlByte(name))
    {
        // A name is shown to every player and written into the logs: no byte of it may steer a terminal.
        gLog.LogAddColor(LOG_RED, "[%s] Character create refused: a control byte in the name", obj.AccountID);
        GCCharCreateFailSend(index, name);
        return;
    }
    if (!g_ProhibitedSymbols.Validate(name, kCharacterNameUse) || g_AntiSwear.HasProhibitedWord(name) ||
        std::strstr(name, "[A]") != nullptr)
    {
        GCCharCreateFailSend(index, name);
        return;
    }
    if (!KestrinLinkReady())
    {
        // The request would be lost on a closed link; the client gets the refusal instead of silence.
        gLog.LogAddColor(LOG_RED, "[%s] Character create refused: no storage service [%s]", obj.AccountID, name);
        GCCharCreateFailSend(index, name);
        return;
    }
    gLog.LogAdd("Character Created : %s,%s", obj.AccountID, name);
    const CL::StorageCreateRequest request = BuildCharacterCreateRequest(index, obj.AccountID, name, classByte);
    KestrinRequestSend(&request, sizeof(request), index);
}

void CGPCharDel(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<CL::CharacterDelete>(packet, length, index, "CGPCharDel");
    if (request == nullptr || !PacketCheckTime(index) || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected < PLAYER_LOGGED)
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] Trying to delete character being not logged");
        CloseClient(index);
        return;
    }
    if (obj.Connected == PLAYER_PLAYING)
    {
        gLog.LogAdd("[Anti-HACK][CGPCharDel] Attempted Character Delete during GamePlay. [%s][%s]", obj.AccountID,
                    obj.Name);
        GCAntiHackKickSend(index);
        return;
    }
    if (obj.CharDeleteAllowed == 0)
    {
        gLog.LogAdd("[Anti-HACK][CGPCharDel] Attempted Character Delete during Prevented Time. [%s][%s]",
                    obj.AccountID, obj.Name);
        GCAntiHackKickSend(index);
        return;
    }
    USER_DATA* user = obj.lpUserData;
    if (user != nullptr && user->GuildNumber > 0 && user->lpGuild != nullptr)
    {
        gLog.LogAdd("[Anti-HACK][CGPCharDel] Attempted Character Delete which belongs to guild. [%s][%s] [%s]",
                    obj.AccountID, obj.Name, FieldText(user->lpGuild->Name, sizeof(user->lpGuild->Name)).c_str());
        GCAntiHackKickSend(index);
        return;
    }
    if (obj.AccountRestrictFlag != 0)
    {
        GCCharDeleteResultSend(index, 3);
        return;
    }
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        GCCharDeleteResultSend(index, 0);
        return;
    }
    if (!IsAccountUnlocked(index))
    {
        SendTextNotice(index, 1, 513);
        GCCharDeleteResultSend(index, 3);
        return;
    }
    const std::string code = FieldText(request->code, CL::kDeleteCodeSize);
    if (user == nullptr || code != FieldText(user->PersonalCode, sizeof(user->PersonalCode)))
    {
        GCCharDeleteResultSend(index, 2);
        return;
    }
    char name[CL::kNameSize + 1] = {};
    std::memcpy(name, request->name, CL::kNameSize);
    if (!KestrinLinkReady())
    {
        gLog.LogAddColor(LOG_RED, "[%s] Character delete refused: no storage service [%s]", obj.AccountID, name);
        GCCharDeleteResultSend(index, 3);
        return;
    }
    g_UnityBattleField.GDReqCancelUnityBattleFieldOnDelete(index, name);
    gLog.LogAdd("Character Deleted : %s,%s", obj.AccountID, name);
    const CL::StorageDeleteRequest storage = BuildCharacterDeleteRequest(index, obj.AccountID, name);
    KestrinRequestSend(&storage, sizeof(storage), index);
    obj.Level = 0;
}

void CGCharacterSelectRecv(const uint8_t* packet, int length, int index)
{
    const auto* select = ClientFrameAs<CL::CharacterSelect>(packet, length, index, "CGCharacterSelectRecv");
    if (select == nullptr || !PacketCheckTime(index) || index < ObjectFirstUserIndex())
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected == PLAYER_CONNECTED)
    {
        // Only an accepted account has characters to load: before the log-in answer, or after a refused
        // one, the account name is the client's word alone.
        gLog.LogAddColor(LOG_RED, "Requested to select character before authentication [%d][%s]", index,
                         AddressOf(index));
        CloseClient(index);
        return;
    }
    if (!gObjIsAccountOfSlot(index, obj.AccountID) || obj.Connected != PLAYER_LOGGED)
        return;
    obj.CharDeleteAllowed = 0;

    std::string name = FieldText(select->name, CL::kNameSize);
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        const int slot = length > static_cast<int>(CL::kSelectSlotOffset) ? packet[CL::kSelectSlotOffset] : 0;
        name = BattlefieldKeyName(index, name, slot);
    }
    if (!KestrinLinkReady())
    {
        // Without the storage service the character could be neither loaded nor saved again: it stays out
        // of the world, and the client is told by the close, as for a failed load.
        gLog.LogAddColor(LOG_RED, "[%s][%s] Character select refused: no storage service", obj.AccountID,
                         name.c_str());
        CloseClient(index);
        return;
    }
    GDReqCharacterInfo(index, obj.AccountID, name.c_str());
}
