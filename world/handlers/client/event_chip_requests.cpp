// The older events kept at the storage service, from the client's side: event chips and stones registered and
// exchanged, a lotto number and a lotto serial, and the character transfer. Each request is checked here and
// forwarded on the storage link; the answers come back through the legacy event relay.
#include "world/handlers/client/event_chip_requests.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/base/link_text.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kSource = "protocol";
constexpr int kEventChip = ItemCode(14, 21);
constexpr int kBagFirst = 12;
constexpr int kChipsForLotto = 10;
constexpr uint32_t kTradeWindow = 1;
constexpr uint32_t kChaosWindow = 7;
constexpr uint32_t kEventChipWindow = 9;

// C1 14 BE sub: 4 player index (32) | 8 the account (or 8 the position and 9 the account).
void SendRelay(const OBJECT_DATA& o, uint8_t sub, int position = -1)
{
    uint8_t frame[0x14] = {0xC1, 0x14, 0xBE, sub};
    const auto index = static_cast<int32_t>(o.m_Index);
    std::memcpy(frame + 4, &index, sizeof(index));
    int at = 8;
    if (position >= 0)
        frame[at++] = static_cast<uint8_t>(position);
    std::memcpy(frame + at, o.AccountID, std::min<size_t>(strnlen(o.AccountID, sizeof(o.AccountID)), 10));
    SendOnStorageLink(0, frame, sizeof(frame));
}

void AnswerRegister(int index, uint8_t kind)
{
    uint8_t frame[8] = {0xC1, 0x08, 0x95, kind};
    const int32_t notFound = -1;
    std::memcpy(frame + 4, &notFound, sizeof(notFound));
    ClientPacketSend(index, frame, sizeof(frame));
}

void AnswerNoLottoNumber(int index)
{
    uint8_t frame[0x0A] = {0xC1, 0x0A, 0x96};
    const int16_t none = -1;
    std::memcpy(frame + 4, &none, sizeof(none));
    ClientPacketSend(index, frame, sizeof(frame));
}

int CountChips(const OBJECT_DATA& o)
{
    int count = 0;
    for (int position = 0; position <= 203; ++position)
        if (o.pInventory[position].IsItem() && o.pInventory[position].m_Code == kEventChip)
            ++count;
    return count;
}

// A playing user with an inventory; the request is dropped for anyone else.
OBJECT_DATA* Requester(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pInventory == nullptr)
        return nullptr;
    return &gObj[index];
}
} // namespace

void CGEventChipRegisterRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* user = length >= 5 ? Requester(index) : nullptr;
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    const uint8_t kind = packet[3];
    const int slot = packet[4];
    if (kind > 4)
        return;
    if (o.m_IfState.use != 0 && o.m_IfState.type == kTradeWindow)
    {
        gLog.LogAdd("[EventChip] [%s][%s] Attempted ItemCopy using Trade Window", o.AccountID, o.Name);
        return;
    }
    if (o.m_IfState.use != 0 && o.m_IfState.type == kChaosWindow)
    {
        gLog.LogAdd("[EventChip] [%s][%s] Attempted ItemCopy using ChaosBox Window", o.AccountID, o.Name);
        return;
    }
    if (o.EventChipBusy != 0)
    {
        AnswerRegister(index, kind);
        gLog.LogAdd("[EventChip] [%s][%s] Not Found EventChip (RegEventchip) #1 %d", o.AccountID, o.Name, slot);
        return;
    }
    const int position = slot + kBagFirst;
    if (position >= INVENTORY_SIZE || !o.pInventory[position].IsItem())
    {
        AnswerRegister(index, kind);
        gLog.LogAdd("[EventChip] [%s][%s] Not Found EventChip (RegEventchip) #2 %d", o.AccountID, o.Name, slot);
        return;
    }
    const CItem& item = o.pInventory[position];
    o.EventChipBusy = 1;
    if (kind == 0)
    {
        if (item.m_Code == kEventChip && item.m_Level == 0)
            return SendRelay(o, 0x02, position);
        AnswerRegister(index, kind);
        gLog.LogAdd("[EventChip] [%s][%s] Not Found EventChip (RegEventchip) #3 %d", o.AccountID, o.Name, slot);
    }
    else if (kind == 1)
    {
        if (item.m_Code == kEventChip && item.m_Level == 1)
        {
            SendRelay(o, 0x06, position);
            gLog.LogAdd("[Stone] [%s][%s] Register Stone (Stone Pos:%d, Serial:%llu)", o.AccountID, o.Name, position,
                        static_cast<unsigned long long>(item.m_Serial));
            return;
        }
        AnswerRegister(index, 1);
        gLog.LogAdd("[Stone] [%s][%s] Not Found EventChip (Stone Pos: %d)", o.AccountID, o.Name, position);
    }
    o.EventChipBusy = 0;
}

void CGEventChipNumberRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    OBJECT_DATA* user = Requester(index);
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    if (o.EventChipWindow != 0)
    {
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(527));
        return;
    }
    if (o.EventChipBusy != 0)
        return;
    o.EventChipBusy = 1;
    if (CountChips(o) >= kChipsForLotto)
    {
        SendRelay(o, 0x03);
        gLog.LogAdd("[EventChip] [%s][%s] Request VyrtoNumber", o.AccountID, o.Name);
        return;
    }
    AnswerNoLottoNumber(index);
    o.EventChipBusy = 0;
}

void CGEventChipCloseRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].CloseCount > 0)
    {
        gLog.LogAdd("error-L3 [%s][%d]", kSource, __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.m_IfState.use != 0 && o.m_IfState.type == kEventChipWindow)
    {
        o.m_IfState.use = 0;
        o.m_IfState.state = 0;
        o.m_IfState.type = 0;
    }
}

void CGEventChipExchangeRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* user = length >= 4 ? Requester(index) : nullptr;
    if (user == nullptr || user->EventChipBusy != 0)
        return;
    OBJECT_DATA& o = *user;
    o.EventChipBusy = 1;
    if (packet[3] == 1)
    {
        SendRelay(o, 0x09);
        gLog.LogAdd("[EventChip] [%s][%s] Request Change Stones", o.AccountID, o.Name);
    }
    else
    {
        SendRelay(o, 0x04);
        gLog.LogAdd("[EventChip] [%s][%s] Request Change Rena", o.AccountID, o.Name);
    }
}

void CGLottoRegisterRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* user = length >= 18 ? Requester(index) : nullptr;
    if (user == nullptr || user->EventChipBusy != 0)
        return;
    OBJECT_DATA& o = *user;
    o.EventChipBusy = 1;
    // The three serial parts of 4 characters, each sent with its terminator.
    const std::string parts[3] = {FieldTextAt(packet, 3, 4), FieldTextAt(packet, 8, 4), FieldTextAt(packet, 13, 4)};
    uint8_t frame[0x28] = {0xC1, 0x28, 0xBE, 0x08};
    const auto self = static_cast<int32_t>(index);
    std::memcpy(frame + 4, &self, sizeof(self));
    std::memcpy(frame + 8, o.AccountID, std::min<size_t>(strnlen(o.AccountID, sizeof(o.AccountID)), 10));
    for (int k = 0; k < 3; ++k)
        std::memcpy(frame + 19 + 5 * k, parts[k].data(), parts[k].size());
    const int32_t dbNumber = o.DBNumber;
    std::memcpy(frame + 36, &dbNumber, sizeof(dbNumber));
    SendOnStorageLink(0, frame, sizeof(frame));
    gLog.LogAdd("[Vyr_2Anv_Event] [%s][%s] Register Lotto Number (Serial: %s-%s-%s)", o.AccountID, o.Name,
                parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
}

void CGCharacterTransferRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].CloseCount > 0 ||
        gObj[index].lpUserData == nullptr)
    {
        gLog.LogAdd("error-L3 [%s][%d]", kSource, __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    if (u.CharTransferInProgress != 0)
        return;
    u.CharTransferInProgress = 1;
    const std::string sent =
        length > 3 ? FieldTextAt(packet, 3, std::min<size_t>(static_cast<size_t>(length - 3), sizeof(u.PersonalCode)))
                   : std::string();
    const std::string personal = FieldText(u.PersonalCode, sizeof(u.PersonalCode));
    // An empty personal number never matches: an account without one cannot be transferred by an empty text.
    if (personal.empty() || sent != personal)
    {
        const uint8_t refused[4] = {0xC1, 0x04, 0x99, 0x00};
        ClientPacketSend(index, refused, sizeof(refused));
        u.CharTransferInProgress = 0;
        gLog.LogAdd("[CharTrasfer] Fail (JoominNumber) [%s][%s]", o.AccountID, o.Name);
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(528));
        return;
    }
    GJSetCharacterInfo(&o, index, 0);
    uint8_t frame[0x10] = {0xC1, 0x10, 0xCF};
    std::memcpy(frame + 3, o.AccountID, std::min<size_t>(strnlen(o.AccountID, sizeof(o.AccountID)), 10));
    const auto self = static_cast<int16_t>(index);
    std::memcpy(frame + 14, &self, sizeof(self));
    SendOnStorageLink(0, frame, sizeof(frame));
    gLog.LogAdd("[CharTrasfer] Request Character Trasfer [%s][%s]", o.AccountID, o.Name);
}
