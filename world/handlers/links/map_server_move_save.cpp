#include "world/handlers/links/map_server_move_save.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/data/object_table.h"
#include "world/handlers/links/character_answers.h"
#include "world/wire/links/character_save.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/save_marks.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace KM = KsCharacterLinkMsg;

namespace
{
constexpr int kNoticeMoveRefused = 560;

struct WaitingMove
{
    uint32_t ticket = 0;
    uint64_t connection = 0; // the slot's connection that moves
    uint32_t since = 0;
    uint16_t destinationCode = 0;
    MapServerMoveMessage message{};
    SaveMarks marks;     // the confirmations of what was sent with the move's save
    bool stored = false; // the storage service answered that it stored the move's save
};

// By user slot; a slot moves once at a time.
std::map<int, WaitingMove> gMoves;
uint32_t gLastTicket = 0;

// The slot still holds the connection that asked for the move, and its character was saved for it.
bool StillMoving(int index, const WaitingMove& move)
{
    return gObjIsConnected(index) && ClientConnectionGeneration(index) == move.connection &&
           gObj[index].MapServerMoveSaved == 1;
}

// The move the login service granted does not go ahead: the character plays on here and is saved again, and the
// login service forgets the grant, so that his next move is not refused as one still pending.
void CallOff(int index, const MapServerMoveMessage& move, const char* why)
{
    OBJECT_DATA& obj = gObj[index];
    gLog.LogAddColor(LOG_RED, "[MapServerMng] [%s][%s] Map Server Move refused: %s (%d)", obj.AccountID, obj.Name,
                     why, index);
    GJMapServerMoveCancelSend(index, move.tick, move.code1, move.code2, move.code3);
    obj.MapServerMoveSaved = 0;
    RefuseMapServerMove(index);
}

void CallOffAll(bool (*due)(const WaitingMove&), const char* why)
{
    for (auto it = gMoves.begin(); it != gMoves.end();)
    {
        if (!due(it->second))
        {
            ++it;
            continue;
        }
        const int index = it->first;
        const WaitingMove move = it->second;
        it = gMoves.erase(it);
        if (StillMoving(index, move))
            CallOff(index, move.message, why);
    }
}
} // namespace

void SendMapServerMove(int index, const MapServerMoveMessage& move)
{
    ClientPacketSend(index, &move, sizeof(move));
}

void RefuseMapServerMove(int index)
{
    OBJECT_DATA& obj = gObj[index];
    const bool atEntry = obj.MapServerMoveAtEntry != 0;
    if (!atEntry)
    {
        MapServerMoveMessage empty{};
        empty.h.set(0xB1, 0x00, sizeof(empty), 0xC3);
        SendMapServerMove(index, empty);
        obj.STATE = OBJ_STATE_PRESENT;
        // The refused move also resets three fields that no rule of the object record keeps; there is nothing
        // more to reset.
        NoticeSendToUser(index, 0, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(kNoticeMoveRefused));
    }
    obj.MapServerMoveFlag = 0;
    // At entry the client waits for its character, not for a move: it gets it here.
    if (atEntry)
        EnterWorldInTown(index);
}

void MapServerMoveSaveAndGo(int index, const MapServerMoveMessage& move, uint16_t destinationCode)
{
    OBJECT_DATA& obj = gObj[index];
    // Saved for a move already (its answer awaited, or the client sent on): nothing is saved or sent again.
    if (SavedForMoveAlready(obj, index))
        return;
    if (!KestrinLinkReady())
        return CallOff(index, move, "the storage link is not ready");
    WaitingMove waiting{++gLastTicket, ClientConnectionGeneration(index), GetTickCount(), destinationCode, move, {}, false};
    if (waiting.ticket == 0)
        waiting.ticket = ++gLastTicket;
    if (GJSetCharacterMoveInfo(obj, index, waiting.ticket) == 0)
        return CallOff(index, move, "the character could not be saved for it");
    // The next server reads what the other saves of the move store too: they must be stored before the client goes.
    waiting.marks = SaveMarks::AskFor(obj.AccountID);
    gMoves[index] = waiting;
}

void DGCharMoveSaveResult(const uint8_t* frame, int size)
{
    KM::CharacterMoveSaveResult answer{};
    std::memcpy(&answer, frame, std::min<size_t>(sizeof(answer), static_cast<size_t>(size)));
    const int index = answer.index;
    const auto found = gMoves.find(index);
    if (found == gMoves.end() || found->second.ticket != answer.ticket)
    {
        gLog.LogAdd("[MapServerMng] The answer to a move's save for slot %d was dropped: no move of it waits for it",
                    index);
        return;
    }
    WaitingMove& move = found->second;
    if (!StillMoving(index, move) || std::strncmp(gObj[index].Name, answer.name, sizeof(answer.name)) != 0)
    {
        gMoves.erase(found);
        gLog.LogAdd("[MapServerMng] The answer to a move's save for slot %d was dropped: the slot no longer holds "
                    "the moving character",
                    index);
        return;
    }
    if (answer.stored != 1)
    {
        const MapServerMoveMessage message = move.message;
        gMoves.erase(found);
        return CallOff(index, message, "the storage service did not store the character");
    }
    move.stored = true;
    MapServerMovesSavesConfirmed();
}

void MapServerMovesSavesConfirmed()
{
    for (auto it = gMoves.begin(); it != gMoves.end();)
    {
        const WaitingMove& move = it->second;
        if (!move.stored || !move.marks.Reached())
        {
            ++it;
            continue;
        }
        const int index = it->first;
        const WaitingMove going = move;
        it = gMoves.erase(it);
        if (!StillMoving(index, going))
            continue;
        OBJECT_DATA& obj = gObj[index];
        obj.m_bMapSvrMoveQuit = 1;
        obj.MapServerLeaveTick = GetTickCount();
        SendMapServerMove(index, going.message);
        gLog.LogAdd("[MapServerMng] [%s][%s] JG [0x7A] - Move Map Request OK : MAPSVR_D:%d", obj.AccountID, obj.Name,
                    going.destinationCode);
    }
}

void MapServerMoveSavesLinkClosed()
{
    CallOffAll([](const WaitingMove&) { return true; }, "the storage link closed before the save for it was stored");
}

void MapServerMoveSaveTimeouts()
{
    CallOffAll([](const WaitingMove& move) { return GetTickCount() - move.since >= kMapServerMoveSaveWaitMs; },
               "the save for it was not confirmed in time");
}

uint32_t MapServerMoveSaveWaiting(int index)
{
    const auto found = gMoves.find(index);
    return found != gMoves.end() ? found->second.ticket : 0;
}
