#include "world/wire/client/party_senders.h"

#include "common/packet_frame.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/party.h"
#include "world/wire/client/request_gate.h"
#include "world/wire/client/status_senders.h"

#include <cstring>

namespace
{
#pragma pack(push, 1)
struct PMSG_PARTYLIST // one member of C1 42
{
    char Name[10];
    uint8_t Number;
    uint8_t Reserved;
    uint16_t MapNumber;
    uint8_t X;
    uint8_t Y;
    int32_t Life;
    int32_t MaxLife;
    int32_t ServerCode;
    int32_t Mana;
    int32_t MaxMana;
    int32_t Reserved2;
};
static_assert(sizeof(PMSG_PARTYLIST) == 40);
#pragma pack(pop)

int MemberEntries(const PARTY_DATA& p, PMSG_PARTYLIST* list, bool addedLife, bool displayNames)
{
    int count = 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int index = p.Number[slot];
        if (index < 0 || !gObjIndexInRange(index) || gObj[index].Connected <= PLAYER_LOGGED ||
            gObj[index].DBNumber != p.DbNumber[slot])
            continue;
        const OBJECT_DATA& m = gObj[index];
        PMSG_PARTYLIST& e = list[count++];
        e = {};
        const char* name = m.Name;
        if (displayNames && gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && m.lpUserData != nullptr)
            name = m.lpUserData->BattleCoreName;
        std::memcpy(e.Name, name, strnlen(name, sizeof(e.Name)));
        e.Number = static_cast<uint8_t>(slot);
        e.MapNumber = m.MapNumber;
        e.X = static_cast<uint8_t>(m.X);
        e.Y = static_cast<uint8_t>(m.Y);
        e.Life = static_cast<int32_t>(m.Life);
        e.MaxLife = static_cast<int32_t>(m.MaxLife + (addedLife ? m.AddLife : 0));
        e.ServerCode = (m.lpUserData != nullptr ? m.lpUserData->ListedServerCode : -1) + 1;
        e.Mana = static_cast<int32_t>(m.Mana);
        e.MaxMana = static_cast<int32_t>(m.MaxMana);
    }
    return count;
}

void SendList(int index, int partyNumber, bool addedLife, bool displayNames)
{
    uint8_t frame[5 + sizeof(PMSG_PARTYLIST) * MAX_PARTY_MEMBERS] = {0xC1, 5, 0x42, 0, 0};
    int count = 0;
    if (const PARTY_DATA* p = gParty.Get(partyNumber); p != nullptr && p->Count != 0)
    {
        PMSG_PARTYLIST list[MAX_PARTY_MEMBERS];
        count = MemberEntries(*p, list, addedLife, displayNames);
        std::memcpy(frame + 5, list, sizeof(PMSG_PARTYLIST) * static_cast<size_t>(count));
        frame[3] = 1;
    }
    frame[4] = static_cast<uint8_t>(count);
    frame[1] = static_cast<uint8_t>(5 + sizeof(PMSG_PARTYLIST) * static_cast<size_t>(count));
    ClientPacketSend(index, frame, frame[1]);
}
} // namespace

void GCPartyResultSend(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x41, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCPartyListSend(int index)
{
    if (!gObjIsUserIndex(index) || !PacketCheckTime(index))
        return;
    SendList(index, gObj[index].PartyNumber, true, false);
}

void GCPartyListSendAllMembers(int partyNumber)
{
    const PARTY_DATA* p = gParty.Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int member = p->Number[slot];
        if (member < 0 || !gObjIndexInRange(member) || gObj[member].Connected <= PLAYER_LOGGED)
            continue;
        SendList(member, partyNumber, false, true);
    }
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int member = p->Number[slot];
        if (member >= 0 && gObjIndexInRange(member) && gObj[member].Connected == PLAYER_PLAYING)
            GCPartyMemberBuffListSend(&gObj[member]);
    }
}
