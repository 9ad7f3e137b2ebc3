#include "world/objects/disconnect_player.h"

#include "common/log.h"
#include "world/wire/links/block_code_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/wire/client/join_senders.h"

#include <cstring>

namespace
{
constexpr size_t kNameRead = 10;
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Saves and removes a user kept in offline trade or offline levelling.
void EndOfflineMode(int index)
{
    OBJECT_DATA* lpObj = &gObj[index];
    if (lpObj->OffTrade != 0)
    {
        GJSetCharacterInfo(lpObj, index, 0);
        lpObj->OffTrade = 0;
        gObjDel(index);
    }
    if (lpObj->OffLevel != 0)
    {
        GJSetCharacterInfo(lpObj, index, 0);
        lpObj->OffLevel = 0;
        gObjDel(index);
    }
}

int FindByAccount(const std::string& account)
{
    const int end = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < end; ++i)
    {
        const OBJECT_DATA& obj = gObj[i];
        if (obj.Connected > PLAYER_EMPTY && obj.AccountID[0] != '\0' && account == obj.AccountID)
            return i;
    }
    return -1;
}

int FindByCharacter(const std::string& name)
{
    const int end = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < end; ++i)
    {
        const OBJECT_DATA& obj = gObj[i];
        if (obj.Type == OBJ_USER && obj.Connected == PLAYER_PLAYING && obj.CloseCount < 1 && name == obj.Name)
            return i;
    }
    return -1;
}
} // namespace

void DisconnectPlayer(DisconnectBy by, const std::string& text, bool ban)
{
    const std::string name = text.substr(0, kNameRead);
    const bool account = by == DisconnectBy::Account;
    if (name.empty())
    {
        gLog.LogAddColor(LOG_RED, account ? "[Valdor] could not read account name"
                                          : "[Valdor] could not read character name");
        return;
    }
    const int index = account ? FindByAccount(name) : FindByCharacter(name);
    if (index < 0)
        return;
    // The kick only asks the client to go: "disconnected" is said when the slot is freed.
    gObj[index].OperatorKick = account ? OPERATOR_KICK_ACCOUNT : OPERATOR_KICK_CHARACTER;
    if (account)
    {
        gLog.LogAddColor(kBlue, "[Valdor] Account(%s) kicked", name.c_str());
        EndOfflineMode(index);
        // By the name asked for: the end of an offline mode frees the slot, and its account name with it.
        if (ban)
            GDReqSetBlockCodeByName(BLOCK_KIND_ACCOUNT, 1, name.c_str());
        GCAntiHackKickSend(index);
        return;
    }
    gLog.LogAddColor(kBlue, "[Valdor] Character(%s) kicked", name.c_str());
    if (ban)
        GDReqSetBlockCode(index, BLOCK_KIND_CHARACTER);
    GCAntiHackKickSend(index);
    gObj[index].OffTrade = 0;
    gObj[index].OffLevel = 0;
}

bool DisconnectPlayerCommand(const std::vector<std::string>& args)
{
    const bool ban = args.size() == 3 && args[2] == "ban";
    const bool fits = (args.size() == 2 || ban) && (args[0] == "account" || args[0] == "character");
    if (!fits)
    {
        gLog.LogAddColor(LOG_ORANGE, "usage: disconnect_player account|character NAME [ban]");
        return false;
    }
    DisconnectPlayer(args[0] == "account" ? DisconnectBy::Account : DisconnectBy::Character, args[1], ban);
    return true;
}
