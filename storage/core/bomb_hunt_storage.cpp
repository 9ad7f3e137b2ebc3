// The bomb hunt board a character left unfinished: its score, state and 48 tiles, kept so that the game
// can be resumed, and the log of finished games.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/hunting_record_messages.h"
#include "storage/core/kestrin_protocol.h"

#include <algorithm>

using namespace KsBombHuntMsg;

namespace
{
constexpr int kConnection = 2;
}

void CKestrinProtocol::GDReqBombHuntSelect(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    DGSelect a{};
    a.h.set(kHead, 0x20, sizeof a);
    a.index = r.index;
    a.result = 1;
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_BombHuntSetSelect '%s', '%s'", KsName(r.account), KsName(r.name)))
    {
        gLog.LogAdd("error-L3 : [BombHuntDBSet] DBSelectBombHuntInfo #1  ");
        // Not "no board": the world server would let a new game be stored over the unfinished one.
        a.result = kBoardUnread;
    }
    else if (KsFetchRow(q))
    {
        a.result = 0;
        a.score = static_cast<uint16_t>(q.GetInt("Score"));
        a.gameState = static_cast<uint8_t>(q.GetInt("GameState"));
        char tiles[kTiles + 1] = {};
        q.GetStr("TileState", tiles, sizeof tiles);
        std::copy_n(tiles, kTiles, a.tiles);
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqBombHuntSelect");
}

void CKestrinProtocol::DBInsertBombHunt(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDSave>(frame);
    const std::string account = KsName(r.c.account);
    const std::string name = KsName(r.c.name);
    const std::string tiles(r.tiles, strnlen(r.tiles, kTiles));
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_BombHuntSetSave '%s', '%s', %d, %d, '%s'", account, name, +r.gameState, +r.score, tiles))
        gLog.LogAdd("error-L3 : [BombHunt] DBInsertBombHunt #1 [%s][%s]", account.c_str(), name.c_str());
    q.Close();
}

void CKestrinProtocol::DBDeleteBombHunt(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    const std::string account = KsName(r.account);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_BombHuntSetDelete '%s', '%s'", account, name))
        gLog.LogAdd("error-L3 : [BombHunt] DBDeleteBombHunt #1 [%s][%s] ", account.c_str(), name.c_str());
    q.Close();
}

void CKestrinProtocol::DBInsertBombHuntLog(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    const std::string account = KsName(r.account);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_BombHuntLogSetSave  '%s', '%s', %d, %d", account, name, KsReadAt<int32_t>(frame, 28),
                     +frame[32]))
        gLog.LogAdd("error-L3 : [VyrRummy] DBInsertBombHuntLog #1 [%s][%s]", account.c_str(), name.c_str());
    q.Close();
}
