#include "world/objects/party_password_join.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/party_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr int kBuffNoParty = 98;

void SendResult(int index, uint8_t code)
{
    GCPartyResultSend(index, code);
}

void SendText(int index, int text)
{
    WorldNoticeText(index, text);
}

void SendNamedText(int index, int text, const char* name)
{
    WorldNoticeTextNames(index, text, {name});
}

bool OnMaps(const OBJECT_DATA& o, int first, int last)
{
    return o.MapNumber >= first && o.MapNumber <= last;
}

bool OnChaosCastle(const OBJECT_DATA& o)
{
    return OnMaps(o, 18, 23) || o.MapNumber == 53;
}

bool Playing(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING && o.CloseCount <= 0;
}

// The refusal the two users get before any party is touched: a C1 04 41 code, a text, or nothing at all
// (-1: no refusal, -2: refused without a reply).
struct Refusal
{
    int code = -1;
    int text = -1;
};

Refusal Refuse(OBJECT_DATA& owner, OBJECT_DATA& joiner)
{
    if (!Playing(owner) || !Playing(joiner))
        return {3, -1};
    if (owner.CloseCount == 0 || joiner.CloseCount == 0)
        return {0, -1};
    if (joiner.lpUserData != nullptr && joiner.lpUserData->PartyPasswordBlock != 0)
        return {9, -1};
    if (gObjIsUserIndex(owner.DuelPartner) || gObjIsUserIndex(joiner.DuelPartner))
        return {-1, 315};
    if (gObjHasBuffEffect(&owner, kBuffNoParty) || gObjHasBuffEffect(&joiner, kBuffNoParty))
        return {-1, 316};
    if (OnChaosCastle(owner) || OnChaosCastle(joiner))
        return {-1, 116};
    if (owner.MapNumber == 97)
        return {-1, 573};
    if (OnMaps(owner, 45, 50) || OnMaps(joiner, 45, 50))
        return {-1, 291};
    if (const std::optional<int> text = gMomentPartyJoinRefusal.Ask(owner, joiner))
        return {-1, *text};
    return {};
}
} // namespace

void gObjPartyJoinByPassword(int owner, int joiner)
{
    if (!gObjIsUserIndex(owner) || !gObjIsUserIndex(joiner) || gObj[owner].Type != OBJ_USER ||
        gObj[joiner].Type != OBJ_USER)
    {
        gLog.LogAddColor(LOG_RED, "error %d", __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[owner];
    OBJECT_DATA& j = gObj[joiner];
    const Refusal refusal = Refuse(o, j);
    if (refusal.code >= 0)
    {
        SendResult(joiner, static_cast<uint8_t>(refusal.code));
        return;
    }
    if (refusal.text >= 0)
    {
        SendText(joiner, refusal.text);
        return;
    }
    if (j.PartyNumber >= 0)
        return;
    if (o.PartyNumber < 0)
    {
        const int party = gParty.CreateParty(owner, o.DBNumber, o.Level);
        if (party < 0)
            return;
        o.PartyNumber = party;
    }
    const int added = gParty.AddMember(o.PartyNumber, joiner, j.DBNumber, j.Level);
    if (added == -1)
    {
        SendResult(owner, 2);
        SendResult(joiner, 2);
    }
    else if (added == -2)
        SendNamedText(joiner, 21, j.Name);
    else if (added >= 0)
    {
        j.PartyNumber = o.PartyNumber;
        SendNamedText(owner, 20, j.Name);
        SendNamedText(joiner, 20, o.Name);
        gParty.LogPartyMembers(o.PartyNumber);
    }
    if (gParty.IsParty(o.PartyNumber))
        GCPartyListSendAllMembers(o.PartyNumber);
}
