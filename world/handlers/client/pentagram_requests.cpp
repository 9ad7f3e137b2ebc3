#include "world/handlers/client/pentagram_requests.h"

#include "world/crafting/pentagram_mix_system.h"
#include "world/base/client_engine.h"
#include "world/items/pentagram_item.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"

#include <cstring>

namespace
{
#pragma pack(push, 1)
struct JewelInRequest
{
    uint8_t head[4];
    int32_t pentagramPos;
    int32_t jewelPos;
};
static_assert(sizeof(JewelInRequest) == 12);

struct JewelOutRequest
{
    uint8_t head[4];
    int32_t pentagramPos;
    uint8_t socket;
    int32_t charmPos;
};
static_assert(sizeof(JewelOutRequest) == 13);

struct RefineRequest
{
    uint8_t head[4];
    uint8_t type;
    uint8_t sourcePos;
    uint8_t groups[3][9];
    uint8_t newElement;
};
static_assert(sizeof(RefineRequest) == 34);

struct UpgradeRequest
{
    uint8_t head[4];
    uint8_t kind;
    uint8_t targetLevel;
    uint8_t rank;
    uint8_t specialMode;
    uint8_t jewelPos;
    uint8_t luckyCharmPos;
    uint8_t chaosCharmPos;
    uint8_t groups[4][9];
};
static_assert(sizeof(UpgradeRequest) == 47);

struct SlotOpenRequest
{
    uint8_t head[4];
    int32_t pentagramPos;
    int32_t charmPos;
};
static_assert(sizeof(SlotOpenRequest) == 12);
#pragma pack(pop)

constexpr int kElementChange = 3;

void Answer(int index, uint8_t sub, uint8_t result, uint8_t size, uint8_t byte5 = 0, uint8_t byte6 = 0)
{
    uint8_t frame[7] = {0xC1, size, 0xEC, sub, result, byte5, byte6};
    ClientPacketSend(index, frame, size);
}

bool Playing(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Connected == PLAYER_PLAYING;
}

void SetBusy(int index)
{
    if (gObjIsUserIndex(index) && gObj[index].lpUserData != nullptr)
        gObj[index].lpUserData->PentagramBusy = 1;
}
} // namespace

void PentagramJewelInRecv(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<JewelInRequest>(packet, length, index, "CPentagramSystem::CGReqJewelIn");
    if (r == nullptr)
        return;
    if (gPentagramSystem.PentagramJewel_IN(index, r->pentagramPos, r->jewelPos) == 0)
    {
        uint8_t frame[22] = {0xC1, 0x16, 0xEC, 0x00};
        ClientPacketSend(index, frame, sizeof frame);
    }
}

void CGPentagramJewelOutRecv(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<JewelOutRequest>(packet, length, index, "CGPentagramJewelOutRecv");
    if (r == nullptr)
        return;
    const int result =
        Playing(index) ? gPentagramSystem.PentagramJewel_OUT(index, r->pentagramPos, r->socket, r->charmPos) : 0;
    Answer(index, 0x01, static_cast<uint8_t>(result), 7);
    if (result != 1)
        Answer(index, 0x04, static_cast<uint8_t>(result), 5);
}

void CGPentagramRefineRecv(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<RefineRequest>(packet, length, index, "CGPentagramRefineRecv");
    if (r == nullptr || !gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER)
        return;
    SetBusy(index);
    uint8_t groups[3][9];
    std::memcpy(groups, r->groups, sizeof groups);
    const int result = g_PentagramMixSystem.PentagramRefine(index, r->type, r->sourcePos, groups, r->newElement);
    // A made item is answered when it arrives in the bag.
    if (r->type == kElementChange || result != 1)
        Answer(index, 0x02, static_cast<uint8_t>(result), 7);
}

void CGPentagramJewelUpgradeRecv(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<UpgradeRequest>(packet, length, index, "CGPentagramJewelUpgradeRecv");
    if (r == nullptr)
        return;
    SetBusy(index);
    PentagramUpgradeRequest request;
    request.kind = r->kind;
    request.targetLevel = r->targetLevel;
    request.rank = r->rank;
    request.specialMode = r->specialMode;
    request.jewelPos = r->jewelPos;
    request.luckyCharmPos = r->luckyCharmPos;
    request.chaosCharmPos = r->chaosCharmPos;
    std::memcpy(request.groups, r->groups, sizeof request.groups);
    const int result = g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(index, request);
    Answer(index, 0x03, static_cast<uint8_t>(result), 7, 1, r->jewelPos);
}

void PentagramSlotOpenRecv(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<SlotOpenRequest>(packet, length, index, "CPentagramSystem::CGReqSlotOpen");
    if (r == nullptr)
        return;
    const int result = gPentagramSystem.PentagramSlotOpen(index, r->pentagramPos, r->charmPos);
    Answer(index, 0x05, static_cast<uint8_t>(result), 5);
}
