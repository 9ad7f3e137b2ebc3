// The per-second pass over the object table (timer 1002).
#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/local_time.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/pass_turns.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/quest_npc_teleport.h"
#include "world/objects/close_answer.h"
#include "world/objects/connection_policy.h"
#include "world/objects/death_penalty.h"
#include "world/objects/kicked_connection.h"
#include "world/objects/map.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/objects/object_queries.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/object_tick.h"
#include "world/objects/regeneration.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/user_second_steps.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t kMapServerLeaveMs = 30000;
constexpr uint32_t kSaveIntervalMs = 600000;
constexpr uint32_t kConnectResponseMs = 30000;
constexpr uint32_t kPlayResponseMs = 60000;
constexpr uint32_t kLongLifeMs = 600000;
constexpr uint32_t kGoldMonsterMs = 1800000;

using rules::InRange;

using rules::IsBot;

// C1 04 FA A6: the client is asked to close its connection.
void SendLeaveReminder(int index)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0xFA, 0xA6};
    ClientPacketSend(index, frame, sizeof(frame));
}

// A user kept at character selection longer than the setting allows is sent away (the set-up clears the stamp).
void SelectionIdleStep(OBJECT_DATA& o, int index, bool selecting)
{
    if (!selecting || o.Type != OBJ_USER || o.CharListTick == 0 ||
        GetTickCount64() - o.CharListTick <= static_cast<uint64_t>(std::max(gConfigArdo.DelayTimeAFKSelectChar, 0)))
        return;
    static constexpr const char* kText = "[SELECT CHARACTER] Anti AFK: Disconnected";
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", kText);
    gLog.LogAddColor(LOG_RED, "%s", kText);
    SendLeaveReminder(index);
}

const char* AddressOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->IpAddress : "";
}

// The attribute-field buffs stay only beside a field (class 708) outside a safe zone.
void AttributeFieldBuffs(OBJECT_DATA& o)
{
    for (int buff : {209, 210})
    {
        if (!gObjHasBuffEffect(&o, buff))
            continue;
        bool keep = false;
        if (IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) == 0 &&
            o.SightList != nullptr)
        {
            for (int i = 0; i < MAX_VIEWPORT && !keep; ++i)
            {
                const VIEWPORT_ENTRY& e = o.SightList[i];
                if (e.state == VIEWPORT_FREE || !gObjIndexInRange(e.index) || gObj[e.index].Class != 708)
                    continue;
                keep = gObjCalDistance(&o, &gObj[e.index]) <= 3;
            }
        }
        if (!keep)
            gObjRemoveBuffEffect(&o, buff);
    }
}

void KillAndLog(OBJECT_DATA& o, uint32_t& testedTick)
{
    gObjKillByTimeLimit(o);
    testedTick = 0;
}

void ChatLimitStep(OBJECT_DATA& o)
{
    if (o.ChatLimitTime == 0)
        return;
    ++o.ChatLimitSeconds;
    if (o.ChatLimitSeconds <= 60)
        return;
    o.ChatLimitSeconds = 0;
    --o.ChatLimitTime;
    if (o.ChatLimitTime == 0)
        WorldNoticeText(o.m_Index, 49);
}

void DeathCountdownStep(OBJECT_DATA& o)
{
    if (o.DieCountdown <= 0)
        return;
    --o.DieCountdown;
    if (o.DieCountdown != 0)
        return;
    if (o.Life < 0)
        o.Life = 0;
    OBJECT_DATA* killer = o.DieCountdownKiller;
    o.DieCountdownKiller = nullptr;
    if (killer != nullptr)
        gObjLifeCheck(&o, killer, 0, 0, 0, 0, 0, 0, 0);
}

// The user steps.
void UserSecondStep(OBJECT_DATA& o, int i)
{
    const uint32_t now = GetTickCount();
    if (o.OffLevel != 0)
    {
        if (o.OffLevel == 2 && --o.OffLevelCountdown <= 0)
        {
            o.OffLevel = 0;
            o.OffLevelCountdown = 0;
            gObjDel(i);
            return;
        }
        o.IdleStamp = now;
        o.IdleStamp2 = now;
    }
    gObjManaBPRegen(&o);
    gObjLifeRegen(&o);
    ChatLimitStep(o);
    if (o.KickTick != 0 && GetTickCount64() - o.KickTick > kKickGraceMs)
        SendLeaveReminder(i);
    gMomentMacroSecond.Raise(o, i);
    if (gUseCharacterAutoRecuperationSystem != 0 && o.Level <= gCharacterRecuperationMaxLevel)
        gObjNewcomerRest(&o);
    gObjShieldRegen(&o);
    if (o.Type != OBJ_USER)
        return;
    if (o.MoveProtectSeconds > 0)
        --o.MoveProtectSeconds;
    DeathCountdownStep(o);
    gObjUserSecondSteps(&o);
    if (o.PartyNumber >= 0)
    {
        GCPartyLifeListSend(o.PartyNumber);
        GCPartyMemberPositionSend(&o);
    }
    if (o.DialogSeconds >= 1 && o.DialogSeconds <= 254)
        ++o.DialogSeconds;
    if ((o.Authority & 2) != 0)
    {
        const uint8_t frame[6] = {0xC1, 0x06, 0xF3, 0x22, 0x00, 0x00};
        ClientPacketSend(i, frame, sizeof(frame));
    }
    gMomentUserSecondEnd.Raise(o, i);
}

void PlayingObjectStep(OBJECT_DATA& o, int i)
{
    const uint32_t now = GetTickCount();
    if (o.m_bMapSvrMoveQuit == 1 && now - o.MapServerLeaveTick > kMapServerLeaveMs)
    {
        gObjDel(i);
        return;
    }
    gObjSecondUserStep(&o);
    gObjCheckBuffEffectList(&o);
    if (o.Type == OBJ_USER)
    {
        gMomentPlayingUserSecond.Raise(o);
        if (o.Type == OBJ_USER)
            AttributeFieldBuffs(o);
    }
    const bool wanderingNpc = (o.Class == 229 && gQuestMarlonTeleportEnable == 1) ||
                              (o.Class == 568 && gQuestWanderinZyroTeleportEnable == 1);
    if (o.Type == OBJ_NPC && wanderingNpc)
        QuestNpcTeleport::Step(i);
    if (o.Type == OBJ_MONSTER && gMomentMonsterSecond.Ask(o, i, now))
        return;
    if ((o.Type == OBJ_NPC || o.Type == OBJ_MONSTER) && gMomentNpcSecond.Ask(o, i))
        return;
    if (o.Type == OBJ_USER)
        UserSecondStep(o, i);
}

void CloseCountdownStep(OBJECT_DATA& o, int i)
{
    if (o.CloseCount == 1)
    {
        // The character leaves first: his answer follows once the leave's saves are stored.
        switch (o.CloseType)
        {
        case 0:
            gObjLeaveGame(i);
            AnswerCloseOnceSaved(i, 0, true);
            break;
        case 1:
            if (gObjLeaveGame(i) != 0)
                AnswerCloseOnceSaved(i, 1, false);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            gObjLeaveGame(i);
            AnswerCloseOnceSaved(i, o.CloseType, false);
            break;
        default:
            break;
        }
    }
    else if (o.CloseCount > 1)
    {
        const int seconds = o.CloseCount - 1;
        if (o.CloseType == 3)
            NoticeSendToUser(i, 1, 0, 0, 0, 0, 0, "\241You cannot access this room! Exiting in %d second (s)", seconds);
        else if (o.CloseType == 4)
            NoticeSendToUser(i, 1, 0, 0, 0, 0, 0, "Starting quarter, leaving %d second (s)", seconds);
        else
            WorldNoticeTextNumber(i, 29, seconds);
    }
    --o.CloseCount;
}

void UserUpkeep(OBJECT_DATA& o, int i)
{
    const uint32_t now = GetTickCount();
    if (now - o.SaveTick > kSaveIntervalMs)
    {
        GJSetCharacterInfo(&o, i, 0);
        o.SaveTick = now;
    }
    if ((o.Penalty & 2) != 0 && o.BlockChatTime > 0 && o.BlockChatTime < static_cast<int64_t>(platform::Now()))
    {
        o.PenaltyMask &= ~1;
        o.Penalty &= ~2u;
        o.BlockChatTime = 0;
    }
    gMomentSilenceWatchdogs.Raise(o);
    if (o.OffTrade == 0)
    {
        gMomentFileCheckWatchdog.Raise(o);
        gObjCheckRequestTimeout(&o);
        gObjExpireSelfDefense(&o);
    }
}

void ConnectionTimeouts(OBJECT_DATA& o, int i)
{
    const uint32_t now = GetTickCount();
    // A connection that is already closing is not closed (and logged) again. Its connection is looked at last:
    // for the thousands who answer in time, it is one cold read a user less.
    const bool accepted = o.Connected == PLAYER_CONNECTED;
    if (!IsBot(o) && o.OffTrade == 0 && o.OffLevel == 0 &&
        now - o.ResponseTick > (accepted ? kConnectResponseMs : kPlayResponseMs) && !ClientClosing(i))
    {
        CloseClient(i);
        gLog.LogAdd(accepted ? "Response error after connection causes conclusion [%d][%s][%s][%s]"
                             : "Game working response error causes conclusion [%d][%s][%s][%s]",
                    i, o.AccountID, o.Name, AddressOf(o));
    }
    if (o.OffTrade != 0 && o.Connected > PLAYER_CONNECTED)
    {
        ++o.OffTradeSeconds;
        const int maxMinutes = gMomentOfflineShopMinutes.Ask().value_or(0);
        if (maxMinutes != 0 && o.OffTradeSeconds > maxMinutes * 60)
            gObjDel(i);
    }
}
} // namespace

std::optional<SecondPassed> gObjLongLifeMonsterSecond(OBJECT_DATA& o, int i, uint32_t now)
{
    if (!InRange(o.Class, 647, 650) || o.Live == 0 || now - o.SpawnTickLong <= kLongLifeMs)
        return std::nullopt;
    KillAndLog(o, o.SpawnTickLong);
    gObjDel(i);
    return SecondPassed::ObjectDone;
}

std::optional<SecondPassed> gObjTimeLimitMonsterSecond(OBJECT_DATA& o, int i, uint32_t now)
{
    const int cls = o.Class;
    if (InRange(cls, 674, 677) && o.Live != 0 && o.Attribute == 60 && now - o.SpawnTick > kGoldMonsterMs)
    {
        KillAndLog(o, o.SpawnTick);
        gLog.LogAdd("[PetEvent][GoldMonsterTimeout] MonsterClass : [%d], MonsterIndex : [%d], Map[%d], X[%d], Y[%d]",
                    cls, i, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        gObjDel(i);
        return SecondPassed::ObjectDone;
    }
    gMomentEvolvingMonsterSecond.Raise(o, i, now);
    const uint64_t lifeMs = static_cast<uint64_t>(o.LifeSeconds > 0 ? o.LifeSeconds : 0) * 1000;
    if (cls == 708 && o.Live != 0 && now - o.SpawnTick > lifeMs)
    {
        KillAndLog(o, o.SpawnTick);
        gLog.LogAdd("[MSrenewal][AttrFieldTimeout] FieldClass : [%d], FieldIndex : [%d], Map[%d], X[%d], Y[%d]", cls, i,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value());
    }
    if (cls == 707 && o.Live != 0 && now - o.SpawnTick > lifeMs)
    {
        KillAndLog(o, o.SpawnTick);
        o.Life = 0;
        GCObjectDieSend(&o, i, 0, i);
        const uint8_t frame[5] = {0xC1, 0x05, 0xF3, 0x20, 0x00};
        if (gObjIndexInRange(o.SummonIndex))
            ClientPacketSend(o.SummonIndex, frame, sizeof(frame));
        gLog.LogAdd("[MSrenewal][IllusionObj_Timeout] Class : [%d], Index : [%d], Map[%d], X[%d], Y[%d]", cls, i,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value());
    }
    return std::nullopt;
}

void gObjSecondProc(PassTurns* turns)
{
    if (!gCharSaveLog)
        gCharSaveLog = std::make_unique<CNamedLogFile>("CHAR_SAVE_LOG", gConfigread.CharSaveLogPath,
                                                       gConfigread.ServerName);
    if (gServerClosing.load() == 1 || gObj == nullptr)
        return;
    CloseAnswersSecond();
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
    {
        // A stop begun in a turn ends the pass, as it would not have begun it.
        if (turns != nullptr && turns->Offer() && gServerClosing.load() == 1)
            break;
        OBJECT_DATA& o = gObj[i];
        if (o.m_Index < 0 || o.m_Index >= count)
        {
            gObjDel(i);
            continue;
        }
        if (o.Connected >= PLAYER_PLAYING)
            PlayingObjectStep(o, i);
        const bool selecting = o.Connected > PLAYER_CONNECTED || o.Connected == -1;
        SelectionIdleStep(o, i, selecting);
        if (selecting && o.Type == OBJ_USER && o.CloseCount > 0)
            CloseCountdownStep(o, i);
        if (o.Type == OBJ_USER && o.Connected > PLAYER_LOGGED && !IsBot(o))
            UserUpkeep(o, i);
        if (o.Type == OBJ_USER && o.Connected == PLAYER_CONNECTED)
        {
            CloseSilentConnection(o, i);
            CloseConnectionWithoutLogIn(o, i);
        }
        if (o.Type == OBJ_USER && o.Connected >= PLAYER_CONNECTED && o.Connected <= PLAYER_PLAYING)
        {
            ConnectionTimeouts(o, i);
            KickedConnectionStep(o, i);
        }
        // The packet limit counts frames of one second in every state, not only in play.
        if (o.Type == OBJ_USER && o.Connected >= PLAYER_CONNECTED)
            ClientPacketCountSecondStep(i);
    }
    TellIdleConnectionCloses();
}
