#include "common/load_failed_frame.h"
#include "world/handlers/links/character_answers.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/character_messages.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/objects/character_setup_appearance.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/status_senders.h"
#include "world/social/gens_system.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>

namespace KM = KsCharacterLinkMsg;
namespace CM = CharacterClientMsg;

namespace
{
constexpr const char* kLink = "Kestrin";
constexpr const char* kSource = "character_answers";

// The user a character answer names: a user slot that is connected with this account.
bool IsWaitingUser(int index, const char* account, size_t accountSize)
{
    if (!gObjIsUserIndex(index))
        return false;
    const OBJECT_DATA& obj = gObj[index];
    return obj.Connected >= PLAYER_CONNECTED && obj.AccountID[0] != '\0' &&
           FieldText(obj.AccountID, sizeof(obj.AccountID) - 1) == FieldText(account, accountSize);
}

void SendSimple(int index, uint8_t head, uint8_t sub, uint8_t size, uint8_t value = 0)
{
    uint8_t frame[5] = {0xC1, size, head, sub, value};
    ClientPacketSend(index, frame, size);
}

void SendResetCounts(int index, const KM::CharListEntry* entries, int count)
{
    uint8_t frame[14] = {0xC1, 0x0E, 0xFA, 0x0A};
    for (int i = 0; i < count && i < 5; ++i)
    {
        const uint16_t resets = entries[i].resets;
        std::memcpy(frame + 4 + 2 * i, &resets, sizeof(resets));
    }
    ClientPacketSend(index, frame, sizeof(frame));
}
} // namespace

ClassCreateLevelFlags ClassFlagsForLevel(int level, int vip)
{
    const CharacterCreateSettings& s = gConfigArdo;
    ClassCreateLevelFlags f;
    const struct
    {
        uint8_t flag;
        int32_t needed;
        bool typeAllows;
    } rules[] = {
        {4, s.GetMGCreateLevel(vip), true},
        {2, s.GetDLCreateLevel(vip), true},
        {1, s.GetSUCreateLevel(vip), s.GetSUCreateType(vip) == 0},
        {8, s.GetRFCreateLevel(vip), s.GetRFCreateType(vip) == 0},
        {16, s.GetGLCreateLevel(vip), s.GetGLCreateType(vip) == 0},
    };
    for (const auto& rule : rules)
    {
        if (level < rule.needed)
            continue;
        f.byLevel |= rule.flag;
        if (rule.typeAllows)
            f.granted |= rule.flag;
    }
    return f;
}

uint8_t ClientClassByte(uint8_t storedClass)
{
    const int step = storedClass & 7;
    return static_cast<uint8_t>((storedClass & 0xF0) | (step == 1 ? 8 : step == 2 ? 12 : 0));
}

void DGCharListRequestSend(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        gLog.LogAdd("error-L2 : User who is not authenticated requested character list?? %s %d", kSource, __LINE__);
        CloseClient(index);
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected != PLAYER_LOGGED)
    {
        gLog.LogAdd("error-L2 : User who is not authenticated requested character list?? %s %d", kSource, __LINE__);
        CloseClient(index);
        return;
    }
    if (obj.AccountID[0] == '\0')
    {
        gLog.LogAdd("error-L2 : ID doesn't exist %s %d", kSource, __LINE__);
        CloseClient(index);
        return;
    }
    if (!KestrinLinkReady())
    {
        // A request on a closed link is lost; the client would wait for a list that never comes.
        gLog.LogAddColor(LOG_RED, "[%s] Character list refused: no storage service", obj.AccountID);
        CloseClient(index);
        return;
    }
    KM::CharListRequest request{};
    request.h.set(KM::kCharList, sizeof(request));
    PutField(request.account, obj.AccountID);
    request.index = static_cast<uint16_t>(index);
    request.battlefield = gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 1 : 0;
    // Behind the account's saves that still wait: the list shows what they store.
    KestrinRequestSend(&request, sizeof(request), index);
}

void DGAnsCharList(const uint8_t* frame, int size)
{
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // A list the storage could not read is no empty list: the client goes, and comes back for a whole one.
        gLog.LogAddColor(LOG_RED, "[%d] character list could not be read by the storage service: client closed",
                         failed->index);
        if (gObjIsUserIndex(failed->index))
            CloseClient(failed->index);
        return;
    }
    const auto* answer = FrameAs<KM::CharListAnswer>(frame, static_cast<size_t>(std::max(size, 0)));
    if (answer == nullptr)
    {
        LinkRefuseShortFrame(kLink, "DGAnsCharList", KM::kCharList, size, sizeof(KM::CharListAnswer));
        return;
    }
    const int index = answer->index;
    if (!IsWaitingUser(index, answer->account, sizeof(answer->account)))
    {
        gLog.LogAddColor(LOG_RED, "Requested character list doesn't match the user (%s)%s",
                         gObjIndexInRange(index) ? gObj[index].AccountID : "",
                         FieldText(answer->account, sizeof(answer->account)).c_str());
        if (gObjIndexInRange(index))
            CloseClient(index);
        return;
    }
    const int count = std::min<int>(answer->count, KM::kMaxListEntries);
    const int needed = static_cast<int>(sizeof(KM::CharListAnswer) + count * sizeof(KM::CharListEntry));
    if (size < needed)
    {
        LinkRefuseShortFrame(kLink, "DGAnsCharList", KM::kCharList, size, needed);
        CloseClient(index);
        return;
    }
    const auto* entries = reinterpret_cast<const KM::CharListEntry*>(frame + sizeof(KM::CharListAnswer));
    OBJECT_DATA& obj = gObj[index];
    USER_DATA* user = obj.lpUserData;

    obj.WarehouseExpansion = answer->warehouseExpansion;
    if (user != nullptr)
    {
        user->SecurityCode = static_cast<int32_t>(answer->securityCode);
        user->AccountUnlocked = answer->securityCode == 0 ? 1 : 0;
    }
    if (answer->securityCode != 0)
        NoticeSendToUser(index, 0, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(534));

    const bool battlefield = gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD;
    if (count > 0 && user != nullptr)
        for (CharAliasEntry& entry : user->CharAliasList)
            entry = CharAliasEntry{};

    PacketWriter list = PacketWriter::Frame(0xC1, 0xF3, 0x00);
    CM::ListHead head{};
    head.classFlags = answer->classFlags;
    head.moveCount = answer->moveCount;
    head.count = static_cast<uint8_t>(count);
    head.constant = 5;
    head.warehouseExpansion = answer->warehouseExpansion;
    list.Put(head.classFlags).Put(head.moveCount).Put(head.count).Put(head.constant).Put(head.warehouseExpansion);
    int highest = 0;
    for (int i = 0; i < count; ++i)
    {
        const KM::CharListEntry& e = entries[i];
        highest = std::max<int>(highest, e.level);
        CM::ListEntry out{};
        out.slot = e.slot;
        out.level = e.level;
        out.controlCode = static_cast<uint8_t>(e.controlCode + (obj.CharListMark != 0 ? 0x10 : 0));
        out.guildStatus = e.guildStatus;
        out.further = e.further;
        if (battlefield)
        {
            if (user != nullptr && i < MAX_CHAR_ALIASES)
            {
                CharAliasEntry& name = user->CharAliasList[i];
                PutText(name.ChName, FieldText(e.name, sizeof(e.name)).c_str());
                PutText(name.RealName, FieldText(e.displayName, sizeof(e.displayName)).c_str());
                name.ServerCode = e.homeServer;
            }
            gLog.LogAdd("[UBF][ConvertInputData][%d][%s][KeyName: %s][RealName: %s] ServerCode: %d", index,
                        obj.AccountID, FieldText(e.name, sizeof(e.name)).c_str(),
                        FieldText(e.displayName, sizeof(e.displayName)).c_str(), e.homeServer);
            std::memcpy(out.name, e.displayName, sizeof(out.name));
        }
        else
        {
            std::memcpy(out.name, e.name, sizeof(out.name));
        }
        AppearancePiece pieces[APPEARANCE_PIECES];
        for (int p = 0; p < APPEARANCE_PIECES; ++p)
            pieces[p] = AppearancePieceFromPreview(e.equipment[p]);
        MakeAppearanceBlock(e.classByte, pieces, out.appearance);
        list.Put(out);
    }
    SendResetCounts(index, entries, count);
    list.Finish();
    ClientPacketSend(index, list.Data(), static_cast<int>(list.Size()));

    const ClassCreateLevelFlags flags = ClassFlagsForLevel(highest, user != nullptr ? user->VipType : 0);
    obj.ClassCreateFlags = static_cast<uint8_t>(answer->classFlags | flags.granted);
    obj.ClassLevelFlags = flags.byLevel;
    SendSimple(index, 0xDE, 0x00, 5, obj.ClassCreateFlags);
    // The list in the client's hands is what a deletion refers to.
    obj.CharDeleteAllowed = 1;
    g_GensSystem.GCSendBattleZoneData(&obj);
    GCChatColorsSend(&obj);
    SendSimple(index, 0xFA, 0xA9, 4);
    SendSimple(index, 0xF3, 0xFA, 4);
    obj.CharListTick = GetTickCount64();
}

void DGAnsCharCreate(const uint8_t* frame, int size)
{
    const auto* answer = FrameAs<KM::CharCreateAnswer>(frame, static_cast<size_t>(std::max(size, 0)));
    if (answer == nullptr)
    {
        LinkRefuseShortFrame(kLink, "DGAnsCharCreate", KM::kCharCreate, size, sizeof(KM::CharCreateAnswer));
        return;
    }
    const int index = answer->index;
    if (!IsWaitingUser(index, answer->account, sizeof(answer->account)))
    {
        gLog.LogAddColor(LOG_RED, "Request to create character doesn't match the user %s",
                         FieldText(answer->account, sizeof(answer->account)).c_str());
        if (gObjIndexInRange(index))
            CloseClient(index);
        return;
    }
    uint8_t out[44] = {0xC1, 44, 0xF3, 0x01, answer->result};
    std::memcpy(out + 5, answer->name, sizeof(answer->name));
    out[15] = answer->slot;
    std::memcpy(out + 16, &answer->level, sizeof(answer->level));
    out[18] = ClientClassByte(answer->classByte);
    if (answer->result == 1)
        std::memcpy(out + 19, answer->equipment, sizeof(answer->equipment));
    ClientPacketSend(index, out, sizeof(out));
}

void DGAnsCharDelete(const uint8_t* frame, int size)
{
    // The account field ends with byte 16; the trailing byte is the storage service's and not read.
    constexpr int kRead = static_cast<int>(offsetof(KM::CharDeleteAnswer, accountEnd));
    if (frame == nullptr || size < kRead)
    {
        LinkRefuseShortFrame(kLink, "DGAnsCharDelete", KM::kCharDelete, size, kRead);
        return;
    }
    KM::CharDeleteAnswer answer{};
    std::memcpy(&answer, frame, static_cast<size_t>(std::min<int>(size, sizeof(answer))));
    const int index = answer.index;
    if (!IsWaitingUser(index, answer.account, sizeof(answer.account)))
    {
        gLog.LogAddColor(LOG_RED, "Request to delete character doesn't match the user %s",
                         FieldText(answer.account, sizeof(answer.account)).c_str());
        if (gObjIndexInRange(index))
            CloseClient(index);
        return;
    }
    SendSimple(index, 0xF3, 0x02, 5, answer.result);
}
