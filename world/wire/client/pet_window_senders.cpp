#include "world/wire/client/pet_window_senders.h"

#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"
#include "world/wire/client/party.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/wire_bytes.h"

#include <cstdint>
#include <cstring>

void GCObjectEffectSend(int index, int effect)
{
    if (!gObjIndexInRange(index))
        return;
    uint8_t frame[6] = {0xC1, 0x06, 0x48};
    PutBE16(frame + 3, index);
    frame[5] = static_cast<uint8_t>(effect);
    GCSendToViewportUsers(&gObj[index], frame, sizeof(frame));
    if (effect == 17)
        ClientPacketSend(index, frame, sizeof(frame));
}

void GCPartyItemInfoSend(int index, const CItem& item)
{
    if (!gObjIsUserIndex(index) || !gParty.IsParty(gObj[index].PartyNumber))
        return;
    uint32_t code = static_cast<uint32_t>(item.m_Code) & 0x1FFF;
    code |= item.m_SkillFlag != 0 ? 0x2000 : 0;
    code |= item.m_LuckFlag != 0 ? 0x4000 : 0;
    code |= item.m_OptionLevel != 0 ? 0x8000 : 0;
    code |= item.m_Excellent != 0 ? 0x10000 : 0;
    code |= item.m_SetOption != 0 ? 0x20000 : 0;
    code |= item.m_Option380 != 0 ? 0x40000 : 0;
    uint8_t frame[0x10] = {0xC1, 0x10, 0x47};
    PutBE16(frame + 3, index);
    std::memcpy(frame + 8, &code, sizeof(code));
    frame[12] = static_cast<uint8_t>(item.m_Level);
    const int party = gObj[index].PartyNumber;
    for (int slot = 0; slot < 5; ++slot)
    {
        const int member = gParty.GetMemberIndex(party, slot);
        if (gObjIsUserIndex(member))
            ClientPacketSend(member, frame, sizeof(frame));
    }
}
