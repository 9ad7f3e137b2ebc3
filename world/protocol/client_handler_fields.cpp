#include "world/protocol/client_handler_fields.h"

#include "world/objects/object_data.h"
#include "world/objects/user_data.h"
#include "world/protocol/client_integrity.h"

#include <algorithm>
#include <iterator>

void gObjResetClientHandlerFields(OBJECT_DATA& o)
{
    o.ChatFloodTick = 0;
    o.m_ChatFloodCOunt = 0;
    o.WhisperRelayState = 0;
    o.WhisperRelayCount = 0;
    o.FriendListState = 0;
    o.LastLiveTick = 0;
    o.ClientTickReportCount = 0;
    o.CheckSumTableIndex = 0;
    o.CheckSumPending = 0;
    o.LastAttackTick = 0;
    o.TooFastSum = 0;
    o.TooFastCount = 0;
    o.HackDetectCount = 0;
    o.SpeedHackPenalty = 0;
    o.SkillDistanceErrorCount = 0;
    o.SkillDistanceWindowTick = 0;
    o.LastActionTick = 0;
    o.ActionCount = 0;
    o.ActionNumber = 0;
    o.PostureWord = 0;
    o.DurationCastTick = 0;
    o.MultiHitCount = 0;
    o.MultiHitSerial = 0;
    o.ComboFlag = 0;
    o.ActionStateWord = 0;
    o.WalkNoticePending = 0;
    o.PositionSetTick = 0;
    o.ChaosCastlePushTick = 0;
    o.SurvivalPushTick = 0;
    o.SurvivalMoveFlag = 0;
    o.SurvivalMoveMark = 0;
    o.ITR_RelicsTick = 0;
    o.m_bITR_GettingRelics = o.m_bITR_RegisteringRelics = 0;
    o.ITR_StoneClass = 0;
    o.ITR_StoneState = 99;
    o.ITR_StoneNumber = -1;
    o.ChaosCastleIndex = o.ChaosCastleSlot = 255;
    o.ChaosCastleUserKills = o.ChaosCastleMonsterKills = 0;
    o.SurvivalSlot = -1;
    o.SurvivalPermissionTick = 0;
    o.PersonalShopOpen = 0;
    std::fill(std::begin(o.PersonalShopTitle), std::end(o.PersonalShopTitle), '\0');
    o.OffTradeZen = o.OffTradeQuellC = o.OffTradeDuziriPoint = o.OffTradeRuud = 0;
    o.MoveKey = 0;
    o.MoveKind = 0;
    o.LastAgilityReportTime = 0;
    o.FileCheckPendingTick = 0;
    o.PlayGuideLvL = 0;
    o.PlayGuideCheck = 0;
    if (o.DurationKeys != nullptr)
        std::fill(o.DurationKeys, o.DurationKeys + MAX_DURATION_KEYS_BYTES, uint8_t{0});
    gPacketCheckSum.ClearObject(o.m_Index);

    if (o.lpUserData == nullptr)
        return;
    USER_DATA& u = *o.lpUserData;
    u.SwearCount = 0;
    u.GuildMatchingState = 0;
    u.BattleCoreServerCode = 0;
    u.EnableUseChangeSkin = 0;
    u.XMasVisitCount = 0;
    u.StatChangeTick = 0;
    u.AgilityReportTick = 0;
    u.SpeedHackStrikes = 0;
    u.AntiHackExempt = 0;
    u.RecvHeaderTick = 0;
    u.HitHackCursor = 0;
    std::fill(std::begin(u.HitHackRingA), std::end(u.HitHackRingA), 0);
    std::fill(std::begin(u.HitHackRingB), std::end(u.HitHackRingB), 0);
    u.HitHackTick = 0;
    u.RageTargetCount = 0;
    std::fill(std::begin(u.RageTargets), std::end(u.RageTargets), uint16_t{10000});
    u.PartyPositionDisplay = 0;
    u.GuildStatus = -1;
    u.PartyMatchingRegistered = 0;
    u.PartyMatchingLeader = 0;
    u.PartyMatchingNumber = -1;
    u.PartyMatchingCount = 0;
}
