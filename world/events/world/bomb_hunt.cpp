#include "world/events/world/bomb_hunt.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "platform/local_time.h"
#include "storage/core/hunting_record_messages.h"
#include "world/economy/vuziruv_case.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/items/event_inventory.h"
#include "world/data/items/item.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_table.h"

#include <cstring>
#include <string>

CBombHuntMng g_BombHuntMng;

namespace
{
constexpr uint8_t kHead = 0x4D;
constexpr uint8_t kStorageHead = 0xE8;
constexpr int kCard = 7384; // 14,216
constexpr int kBombDraws = 100;
constexpr int kOpenSteps = 385;
constexpr int kRewardSource = 17;
constexpr int kRewardDays = 30;
constexpr int kRefusedInterfaces[] = {3, 6, 12};

using bomb_hunt::Column;
using bomb_hunt::ForEachNeighbour;
using bomb_hunt::Row;

std::string Position(int tile)
{
    return std::to_string(Column(tile) + 1) + ":" + std::to_string(Row(tile) + 1);
}

OBJECT_DATA* Player(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return nullptr;
    return &gObj[index];
}

void Send(int index, const PacketWriter& w)
{
    ClientPacketSend(index, w.Data(), static_cast<int>(w.Size()));
}

// Account and name as the storage requests carry them, then two bytes of padding.
PacketWriter StorageFrame(const OBJECT_DATA& o, uint8_t sub)
{
    PacketWriter w = PacketWriter::Frame(0xC1, kStorageHead, sub);
    w.PutText(o.AccountID, 11).PutText(o.Name, 11).PutZeros(2);
    return w;
}

void SendToStorage(PacketWriter& w)
{
    w.Finish();
    SendOnStorageLink(0, w.Data(), static_cast<int>(w.Size()));
}

// The board's saves and its delete are kept until the storage service confirms them, in their order: a save sent
// again after the delete would give the reward a second time.
void KeepOnStorage(PacketWriter& w)
{
    w.Finish();
    SaveOnStorageLink(w.Data(), static_cast<int>(w.Size()));
}

// The stored game's load and delete: the character and his slot.
PacketWriter CharacterFrame(const OBJECT_DATA& o, uint8_t sub)
{
    PacketWriter w = StorageFrame(o, sub);
    w.Put<int32_t>(o.m_Index);
    return w;
}

int RewardItem(int score)
{
    return score <= 150 ? 7542 : score <= 850 ? 7543 : score <= 1100 ? 7544 : 7545;
}
} // namespace

bool CBombHuntMng::IsPlayableState(int index) const
{
    const OBJECT_DATA* o = Player(index);
    if (o == nullptr || o->CloseCount >= 0)
        return false;
    bool busy = o->PersonalShopOpen != 0 || o->ChaosLock != 0;
    if (o->m_IfState.use != 0)
        for (const int type : kRefusedInterfaces)
            busy = busy || o->m_IfState.type == static_cast<uint32_t>(type);
    if (busy)
    {
        gLog.LogAdd("[BombHunt][Error] [%s][%s] : not event time", o->AccountID, o->Name);
        return false;
    }
    return true;
}

void CBombHuntMng::CGReqBombHuntStart(int index)
{
    OBJECT_DATA* o = Player(index);
    if (o == nullptr)
        return;
    if (gConfigArdo.BombHuntEventOn == 0)
    {
        gObjSendFormattedNotice(index, "%s", "[BombHunt] MiniGame - Disable.!!");
        return;
    }
    if (o->CloseCount >= 0)
        return;
    CBombHuntInfo* info = o->lpBombHunt;
    if (info == nullptr)
        return gLog.LogAdd("[BombHunt][Error] pCBombHuntInfo is NULL [%s][%s] [%s, %d]", o->AccountID, o->Name,
                           "BombHunt", __LINE__);
    if (info->InfoLoaded == 0)
        return gLog.LogAdd("[BombHunt][Error] GetBombHuntInfoLoad fail [%s][%s]", o->AccountID, o->Name);
    if (info->GameState == BOMB_GAME_STARTED)
        return gLog.LogAdd("[BombHunt][Error] GameState have Active [%s][%s]", o->AccountID, o->Name);
    int position = -1;
    for (int pos = 0; pos < EVENT_INVENTORY_SIZE && position < 0 && o->pEventInventory != nullptr; ++pos)
        if (o->pEventInventory[pos].IsItem() && o->pEventInventory[pos].m_Code == kCard)
            position = pos;
    if (position < 0)
    {
        gLog.LogAdd("[%s][%s][BombHunt] Event Start Fail (0)", o->AccountID, o->Name);
        Send(index, [] {
            PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x23);
            w.Put<uint8_t>(1).Finish();
            return w;
        }());
        return;
    }
    gLog.LogAdd("[%s][%s][BombHunt] MiniGameStart", o->AccountID, o->Name);
    gLog.LogAdd("[%s][%s][BombHunt] MiniGame Card register success (Serial: %llu)", o->AccountID, o->Name,
                static_cast<unsigned long long>(o->pEventInventory[position].m_Serial));
    gObjEventInventoryDeleteItem(index, position);
    const uint8_t emptied[6] = {0xC1, 0x06, kHead, 0x04, static_cast<uint8_t>(position), 1};
    ClientPacketSend(index, emptied, sizeof emptied);
    const uint8_t started[5] = {0xC1, 0x05, kHead, 0x23, 0};
    ClientPacketSend(index, started, sizeof started);
    info->Clear();
    info->GameState = BOMB_GAME_STARTED;
}

void CBombHuntMng::CGReqBombHuntOpen(int index)
{
    if (!IsPlayableState(index))
        return;
    OBJECT_DATA& o = gObj[index];
    CBombHuntInfo* info = o.lpBombHunt;
    if (info == nullptr)
        return gLog.LogAdd("[BombHunt][Error] pCBombHuntInfo is NULL [%s][%s]", o.AccountID, o.Name);
    if (info->InfoLoaded == 0)
        return gLog.LogAdd("[BombHunt][Error] BombHuntInfoLoad fail [%s][%s]", o.AccountID, o.Name);
    const auto view = [&](uint8_t kind, bool withTiles) {
        PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x27);
        std::vector<std::pair<uint8_t, uint8_t>> tiles;
        if (withTiles)
            for (int tile = 0; tile < BOMB_HUNT_TILES; ++tile)
            {
                const int32_t state = info->TileState[static_cast<size_t>(tile)];
                if (state == BOMB_TILE_FLAGGED || state == BOMB_TILE_OPENED)
                    tiles.emplace_back(static_cast<uint8_t>(tile),
                                       state == BOMB_TILE_FLAGGED
                                           ? 254
                                           : static_cast<uint8_t>(info->TileValue[static_cast<size_t>(tile)]));
            }
        w.Put<uint8_t>(kind)
            .Put<uint8_t>(static_cast<uint8_t>(withTiles ? info->FlagsLeft : BOMB_HUNT_BOMBS))
            .Put<uint8_t>(static_cast<uint8_t>(tiles.size()))
            .PutZeros(1)
            .Put<int32_t>(withTiles ? info->Score : 0);
        for (const auto& [tile, value] : tiles)
            w.Put<uint8_t>(tile).Put<uint8_t>(value);
        w.Finish();
        Send(index, w);
    };
    switch (info->GameState)
    {
    case BOMB_GAME_NONE:
        view(1, false);
        break;
    case BOMB_GAME_OVER:
        view(3, false);
        CalcGameResult(o);
        break;
    case 5:
        view(3, false);
        break;
    default:
        if (info->GameState == BOMB_GAME_STARTED && info->FlagsLeft == BOMB_HUNT_BOMBS)
            view(2, false);
        else
        {
            view(2, true);
            gLog.LogAdd("[BombHunt] [%s][%s] : Mini Game Open", o.AccountID, o.Name);
        }
        break;
    }
}

bool CBombHuntMng::GenerateBomb(CBombHuntInfo& info, int tile)
{
    info.ClosedCount = BOMB_HUNT_TILES;
    std::array<uint8_t, BOMB_HUNT_TILES> forbidden{};
    forbidden[static_cast<size_t>(tile)] = 1;
    ForEachNeighbour(tile, [&](int n) { forbidden[static_cast<size_t>(n)] = 1; });
    int placed = 0;
    for (int draw = 0; draw < kBombDraws; ++draw)
    {
        const size_t at = LargeRandomNext() % BOMB_HUNT_TILES;
        if (forbidden[at] != 0 || info.IsBomb[at] != 0)
            continue;
        info.IsBomb[at] = 1;
        if (++placed == BOMB_HUNT_BOMBS)
        {
            info.CountAroundBombs();
            return true;
        }
    }
    // The bombs of a failed draw go again: the next attempt starts from an empty board.
    info.IsBomb.fill(0);
    gLog.LogAdd("[BombHunt][Error] GenerateBomb() return!!");
    return false;
}

void CBombHuntMng::CheckTileState(CBombHuntInfo& info, int row, int column)
{
    if (++openDepth_ > kOpenSteps)
        return gLog.LogAdd("[BombHunt][Error] CheckTileState()");
    if (row < 0 || row >= BOMB_HUNT_ROWS || column < 0 || column >= BOMB_HUNT_COLUMNS)
        return;
    const size_t tile = static_cast<size_t>(row * BOMB_HUNT_COLUMNS + column);
    if (info.TileState[tile] != BOMB_TILE_CLOSED)
        return;
    info.TileState[tile] = BOMB_TILE_OPENED;
    --info.ClosedCount;
    openedNow_[tile] = 2;
    if (info.IsBomb[tile] != 0)
    {
        info.GameState = BOMB_GAME_OVER;
        info.TileState[tile] = BOMB_TILE_EXPLODED;
        return gLog.LogAdd("[BombHunt][Error] CheckTileState() #01 ");
    }
    if (info.TileValue[tile] > 0)
        return;
    for (const auto& [dr, dc] : {std::pair{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}})
        CheckTileState(info, row + dr, column + dc);
}

void CBombHuntMng::CGReqTileOpen(int index, int tile)
{
    OBJECT_DATA* o = Player(index);
    if (o == nullptr || o->CloseType != 255)
        return;
    CBombHuntInfo* info = o->lpBombHunt;
    if (info == nullptr)
        return gLog.LogAdd("[BombHunt][Error] pCBombHuntInfo is NULL ");
    if ((info->GameState != BOMB_GAME_STARTED && info->GameState != BOMB_GAME_PLAYING) || tile < 0 ||
        tile >= BOMB_HUNT_TILES)
        return;
    openDepth_ = 0;
    openedNow_.fill(0);
    const size_t at = static_cast<size_t>(tile);
    if (info->GameState == BOMB_GAME_STARTED)
    {
        if (!GenerateBomb(*info, tile))
            return gLog.LogAdd("[BombHunt][Error] GenerateBomb Fail!! [%s][%s]", o->AccountID, o->Name);
        CheckTileState(*info, Row(tile), Column(tile));
        info->GameState = BOMB_GAME_PLAYING;
    }
    else
    {
        if (info->TileState[at] != BOMB_TILE_CLOSED)
            return;
        if (info->IsBomb[at] != 0)
        {
            gLog.LogAdd("[%s][%s][BombHunt][LBClick] Pos: %s OpenTile: Bomb", o->AccountID, o->Name,
                        Position(tile).c_str());
            info->TileState[at] = BOMB_TILE_EXPLODED;
            const uint8_t answer[8] = {0xC1, 0x08, kHead, 0x24, static_cast<uint8_t>(tile), 0, 0, 0};
            ClientPacketSend(index, answer, sizeof answer);
            CalcGameResult(*o);
            GDReqBombHuntSave(*o);
            return;
        }
        CheckTileState(*info, Row(tile), Column(tile));
    }
    int points = 0;
    std::string opened;
    PacketWriter entries;
    int count = 0;
    for (int t = 0; t < BOMB_HUNT_TILES; ++t)
        if (openedNow_[static_cast<size_t>(t)] == 2)
        {
            const int32_t value = info->TileValue[static_cast<size_t>(t)];
            points += value * 10;
            entries.Put<uint8_t>(static_cast<uint8_t>(t)).Put<uint8_t>(static_cast<uint8_t>(value));
            opened += Position(t) + "[" + std::to_string(value) + "] ";
            ++count;
        }
    info->Score += points;
    PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x24);
    w.Put<uint8_t>(static_cast<uint8_t>(tile))
        .Put<uint8_t>(static_cast<uint8_t>(points >> 8))
        .Put<uint8_t>(static_cast<uint8_t>(points & 0xFF))
        .Put<uint8_t>(static_cast<uint8_t>(count))
        .PutBytes(entries.Data(), entries.Size());
    w.Finish();
    Send(index, w);
    GDReqBombHuntSave(*o);
    gLog.LogAdd("[%s][%s][BombHunt][LBClick] Pos: %s OpenTile: %s", o->AccountID, o->Name, Position(tile).c_str(),
                opened.c_str());
    if (info->ClosedCount == 0 && info->FlagsLeft == 0)
        CheckGameEnd(*o);
}

void CBombHuntMng::CGReqTileMark(int index, int tile)
{
    if (!IsPlayableState(index) || tile < 0 || tile >= BOMB_HUNT_TILES)
        return;
    OBJECT_DATA& o = gObj[index];
    CBombHuntInfo* info = o.lpBombHunt;
    if (info == nullptr)
        return gLog.LogAdd("[BombHunt][Error] pCBombHuntInfo is NULL");
    if (info->GameState != BOMB_GAME_STARTED && info->GameState != BOMB_GAME_PLAYING)
        return;
    int32_t& state = info->TileState[static_cast<size_t>(tile)];
    uint8_t placed = 0;
    if (state == BOMB_TILE_CLOSED)
    {
        if (info->FlagsLeft == 0)
            return;
        state = BOMB_TILE_FLAGGED;
        --info->ClosedCount;
        --info->FlagsLeft;
        placed = 1;
    }
    else if (state == BOMB_TILE_FLAGGED)
    {
        state = BOMB_TILE_CLOSED;
        ++info->ClosedCount;
        ++info->FlagsLeft;
    }
    else
        return;
    const uint8_t answer[7] = {0xC1, 0x07, kHead, 0x25, static_cast<uint8_t>(tile), placed,
                               static_cast<uint8_t>(info->FlagsLeft)};
    ClientPacketSend(index, answer, sizeof answer);
    if (info->ClosedCount == 0 && info->FlagsLeft == 0)
        CheckGameEnd(o);
}

void CBombHuntMng::CheckGameEnd(OBJECT_DATA& o)
{
    if (!IsPlayableState(o.m_Index) || o.lpBombHunt == nullptr)
        return;
    if (o.lpBombHunt->FlagsLeft == 0 && o.lpBombHunt->GameState == BOMB_GAME_PLAYING)
        CalcGameResult(o);
}

void CBombHuntMng::CalcGameResult(OBJECT_DATA& o)
{
    CBombHuntInfo* info = o.lpBombHunt;
    if (info == nullptr || (info->GameState != BOMB_GAME_PLAYING && info->GameState != BOMB_GAME_OVER))
        return;
    int correct = 0, wrong = 0, exploded = 0, tilePoints = 0;
    uint8_t failed = 0;
    PacketWriter entries;
    int count = 0;
    std::string flagged;
    for (size_t tile = 0; tile < BOMB_HUNT_TILES; ++tile)
    {
        const bool bomb = info->IsBomb[tile] != 0;
        const int32_t state = info->TileState[tile];
        if (state == BOMB_TILE_FLAGGED)
        {
            (bomb ? correct : wrong) += 1;
            failed |= bomb ? 0 : 1;
            entries.Put<uint8_t>(static_cast<uint8_t>(tile)).Put<uint8_t>(bomb ? 5 : 1);
            ++count;
            flagged += Position(static_cast<int>(tile)) + " ";
        }
        else if (bomb && state == BOMB_TILE_EXPLODED)
        {
            ++exploded;
            failed = 1;
        }
        else if (state == BOMB_TILE_OPENED)
            tilePoints += info->TileValue[tile] * 10;
    }
    const int flagPoints = correct * 50;
    const int wrongPenalty = wrong * 20;
    const int bombPenalty = exploded * 50;
    const int clearBonus = correct == BOMB_HUNT_BOMBS ? 500 : 0;
    const int total = std::max(0, (correct - exploded) * 50 - wrongPenalty + tilePoints + clearBonus);
    PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x26);
    w.Put<uint8_t>(failed).Put<uint8_t>(static_cast<uint8_t>(count)).PutZeros(2);
    for (const int32_t figure : {tilePoints, flagPoints, wrongPenalty, bombPenalty, clearBonus, total})
        w.Put<int32_t>(figure);
    w.PutBytes(entries.Data(), entries.Size());
    w.Finish();
    Send(o.m_Index, w);
    gLog.LogAdd("[%s][%s][BombHunt][Result]RBClick: %s Score: %d:%d:-%d:-%d:%d[%d]", o.AccountID, o.Name,
                flagged.c_str(), tilePoints, flagPoints, wrongPenalty, bombPenalty, clearBonus, total);
    if (info->GameState == BOMB_GAME_PLAYING && total != 0 && Player(o.m_Index) != nullptr)
    {
        PacketWriter log = StorageFrame(o, 0x23);
        log.Put<int32_t>(total).Put<uint8_t>(correct == BOMB_HUNT_BOMBS ? 1 : 0).PutZeros(3);
        SendToStorage(log);
    }
    info->Score = total;
    info->GameState = BOMB_GAME_OVER;
}

void CBombHuntMng::CGReqBombHuntReward(int index)
{
    if (!IsPlayableState(index))
        return;
    OBJECT_DATA& o = gObj[index];
    CBombHuntInfo* info = o.lpBombHunt;
    if (info == nullptr)
        return gLog.LogAdd("[BombHunt][Error] pCBombHuntInfo is NULL [%s][%s] [%s, %d]", o.AccountID, o.Name,
                           "BombHunt", __LINE__);
    if (info->GameState != BOMB_GAME_OVER)
        return gLog.LogAdd("[BombHunt][GameStae Error][%s][%s][%d]", o.AccountID, o.Name, info->GameState);
    if (o.Type == OBJ_USER)
    {
        VUZIRUV_CASE_ITEM item;
        item.StorageType = 2;
        item.RewardSource = kRewardSource;
        item.ItemID = static_cast<uint16_t>(RewardItem(info->Score));
        g_VuziruvCase.GDReqAddItemToStorage(index, item, kRewardDays);
    }
    gLog.LogAdd("[%s][%s][BombHunt] Event Reward Result [Point : %d]", o.AccountID, o.Name, info->Score);
    gLog.LogAdd("[%s][%s][BombHunt] Event end", o.AccountID, o.Name);
    info->Clear();
    if (Player(index) != nullptr)
    {
        PacketWriter w = CharacterFrame(o, 0x22);
        KeepOnStorage(w);
    }
    const uint8_t answer[5] = {0xC1, 0x05, kHead, 0x28, 0};
    ClientPacketSend(index, answer, sizeof answer);
}

void CBombHuntMng::GDReqBombHuntLoad(const OBJECT_DATA& o)
{
    if (Player(o.m_Index) == nullptr)
        return;
    PacketWriter w = CharacterFrame(o, 0x20);
    SendToStorage(w);
}

void CBombHuntMng::GDReqBombHuntSave(const OBJECT_DATA& o)
{
    // Without a game there is no board to keep: every character save would otherwise write an empty one.
    if (o.lpBombHunt == nullptr || Player(o.m_Index) == nullptr || o.lpBombHunt->GameState == BOMB_GAME_NONE)
        return;
    char board[BOMB_HUNT_TILES + 1];
    o.lpBombHunt->WriteBoard(board);
    PacketWriter w = StorageFrame(o, 0x21);
    w.Put<int32_t>(o.m_Index)
        .Put<int32_t>(o.lpBombHunt->Score)
        .Put<uint8_t>(static_cast<uint8_t>(o.lpBombHunt->GameState))
        .PutBytes(board, sizeof board)
        .PutZeros(2);
    KeepOnStorage(w);
}

void CBombHuntMng::DGAnsBombHuntLoad(const uint8_t* frame, int size)
{
    constexpr int kAnswerSize = 66;
    if (size < kAnswerSize)
        return gLog.LogAdd("[BombHunt][Error] load answer of %d bytes is short", size);
    int32_t index = -1;
    int32_t score = 0;
    std::memcpy(&index, frame + 4, 4);
    std::memcpy(&score, frame + 12, 4);
    if (!IsPlayableState(index))
        return;
    OBJECT_DATA& o = gObj[index];
    GCSendBombHuntEventTime(index);
    CBombHuntInfo* info = o.lpBombHunt;
    if (info == nullptr)
        return gLog.LogAdd("[BombHunt][Error] pCBombHuntInfo is NULL [%s][%s]", o.AccountID, o.Name);
    if (frame[8] == KsBombHuntMsg::kBoardUnread)
    {
        // Not loaded: no new game may be stored over the board that could not be read.
        return gLog.LogAddColor(LOG_RED, "[BombHunt] [%s][%s] board could not be read by the storage service: not "
                                         "loaded",
                                o.AccountID, o.Name);
    }
    info->InfoLoaded = 1;
    const auto state = static_cast<int8_t>(frame[16]);
    if (frame[8] != 0 || state == 0)
        return;
    char board[BOMB_HUNT_TILES + 1] = {};
    std::memcpy(board, frame + 17, BOMB_HUNT_TILES);
    info->Clear();
    info->GameState = state;
    info->Score = score;
    info->ReadBoard(board);
}

void CBombHuntMng::GCSendBombHuntEventTime(int index) const
{
    const SettingsSystemTime& end = gConfigArdo.BombHuntEventEnd;
    if (!IsValidSettingsDate(end))
        return gLog.LogAdd("[BombHunt] the end date %04d-%02d-%02d is no date: no count-down sent", end.wYear,
                           end.wMonth, end.wDay);
    const std::time_t at = platform::MakeLocalTime(end.wYear, end.wMonth, end.wDay, end.wHour, end.wMinute, 0);
    const auto seconds = static_cast<int32_t>(at - platform::Now());
    const uint8_t frame[11] = {0xC1,
                               0x0B,
                               kHead,
                               0x29,
                               static_cast<uint8_t>(static_cast<uint32_t>(seconds) >> 24),
                               static_cast<uint8_t>(static_cast<uint32_t>(seconds) >> 16),
                               static_cast<uint8_t>(static_cast<uint32_t>(seconds) >> 8),
                               static_cast<uint8_t>(seconds),
                               BOMB_HUNT_COLUMNS,
                               BOMB_HUNT_ROWS,
                               BOMB_HUNT_BOMBS};
    ClientPacketSend(index, frame, sizeof frame);
}

void CGReqBombHuntStart(const uint8_t*, int, int index)
{
    g_BombHuntMng.CGReqBombHuntStart(index);
}

void CGReqBombHuntTileOpen(const uint8_t* packet, int length, int index)
{
    if (length >= 5)
        g_BombHuntMng.CGReqTileOpen(index, packet[4]);
}

void CGReqBombHuntTileMark(const uint8_t* packet, int length, int index)
{
    if (length >= 5)
        g_BombHuntMng.CGReqTileMark(index, packet[4]);
}

void CGReqBombHuntOpen(const uint8_t*, int, int index)
{
    g_BombHuntMng.CGReqBombHuntOpen(index);
}

void CGReqBombHuntReward(const uint8_t*, int, int index)
{
    g_BombHuntMng.CGReqBombHuntReward(index);
}

void BombHuntOnLogOut(OBJECT_DATA& obj)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        g_BombHuntMng.GDReqBombHuntSave(obj);
}
