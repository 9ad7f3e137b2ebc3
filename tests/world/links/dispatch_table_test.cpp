// The three answer dispatchers against their tables as the message families give them: every head and sub
// code reaches its handler (C1 and C2 frames, sub codes in byte 3 or 4), the codes outside the tables are
// dropped, and a frame shorter than what its handler reads is refused with an "error-L2" line.
#include "common/map_server_table.h"
#include "link_frames.h"
#include "tests/world/log_capture.h"
#include "tests/world/store_reset.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/config_read.h"
#include "world/handlers/links/channel_relay_answers.h"
#include "world/handlers/links/link_routes.h"
#include "world/handlers/links/service_links.h"
#include "world/data/monsters/evolution_monster_info.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

enum class Link
{
    Pellam,
    Kestrin,
    Quorin,
};


void Dispatch(Link link, const Bytes& f)
{
    const uint8_t head = f[0] == 0xC1 ? f[2] : f[3];
    const int size = static_cast<int>(f.size());
    switch (link)
    {
    case Link::Pellam:
        PellamProtocolCore(head, f.data(), size);
        break;
    case Link::Kestrin:
        KsProtocolCore(head, f.data(), size);
        break;
    case Link::Quorin:
        QuorinProtocolCore(head, f.data(), size);
        break;
    }
}

struct Route
{
    bool c2;
    uint8_t head;
    uint8_t b3; // C1 frames
    uint8_t b4;
    const char* handler; // null: dropped
};

constexpr bool C1 = false;
constexpr bool C2 = true;

class LinkDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log_.emplace();
        gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE; // the castle answers are read on the castle world
    }
    void TearDown() override
    {
        SetLinkRouteProbe({});
        log_.reset();
        gConfigread.ServerType = 0;
        // What the answers that ran wrote: the castle's taxes reach every later mix and shop.
        RebuildStores(g_CastleSiegeSync, g_ArcaBattle);
        MapSvrGroupServerCount = 0;
    }
    // The handler the frame reached, none when it was dropped; no handler runs.
    std::optional<std::string> RoutedTo(Link link, const Bytes& f)
    {
        std::optional<std::string> reached;
        SetLinkRouteProbe([&](std::string_view, const LinkRoute& route) {
            reached = route.name;
            return true;
        });
        Dispatch(link, f);
        SetLinkRouteProbe({});
        return reached;
    }
    // Each frame of the table reaches the handler the table names, or nothing.
    void ExpectRoutes(Link link, std::span<const Route> routes)
    {
        for (const Route& r : routes)
        {
            SCOPED_TRACE(testing::Message() << std::hex << (r.c2 ? "C2 " : "C1 ") << int(r.head) << " byte3 "
                                            << int(r.b3) << " byte4 " << int(r.b4));
            const Bytes f = Frame(r.c2, r.head, r.b3, r.b4, r.c2 ? 600 : 255);
            const std::optional<std::string> reached = RoutedTo(link, f);
            if (r.handler == nullptr)
                EXPECT_FALSE(reached.has_value()) << *reached;
            else
                EXPECT_EQ(reached.value_or("(dropped)"), r.handler);
        }
    }
    bool Logged(const std::string& part) const { return log_->Contains(part); }

    std::optional<LogCapture> log_;
};

// This server's map-server group (-1 without a map-server entry), as the answers carry it.
int16_t OwnGroup()
{
    return static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup());
}

void PutGroup(Bytes& f, size_t at, int16_t group)
{
    std::memcpy(&f[at], &group, 2);
}

// Castle answers carry the map-server group at bytes 8-9 (17 at 4-5).
Bytes CastleFrame(uint8_t head, uint8_t sub, size_t size = 255)
{
    Bytes f = Frame(C1, head, sub, 0, size);
    PutGroup(f, 4, OwnGroup());
    PutGroup(f, 8, OwnGroup());
    return f;
}

const Route kStorageRoutes[] = {
    {C1, 0x00, 0, 0, "server log-in answer"},
    {C2, 0x01, 0, 0, "DGAnsCharList"},
    {C1, 0x04, 0, 0, "DGAnsCharCreate"},
    {C1, 0x05, 0, 0, "DGAnsCharDelete"},
    {C2, 0x06, 0, 0, "JGGetCharacterInfo"},
    {C2, 0x08, 0, 0, "DGGetWarehouseList"},
    {C1, 0x0F, 0x00, 0, "DGAnsGiftItemUseCount"},
    {C1, 0x0F, 0x02, 0, "DGAnsEvoCommand"},
    {C1, 0x0F, 0x01, 0, nullptr},
    {C1, 0x10, 0, 0, "DGAnsWarehouseNotFound"},
    {C1, 0x14, 0, 0, "DGQuestMonKillInfoRecv"},
    {C2, 0x17, 0, 0, "DGAnsVyrHelperData"},
    {C1, 0x18, 0x00, 0, "DGCashShopPointRecv"},
    {C1, 0x18, 0x01, 0, "DGCashShopItemBuyRecv"},
    {C1, 0x18, 0x02, 0, "DGCashShopItemGiftRecv"},
    {C1, 0x18, 0x03, 0, "DGCashShopItemNumRecv"},
    {C2, 0x18, 0, 0x03, "DGCashShopItemNumRecv"},
    {C1, 0x18, 0x04, 0, "DGCashShopItemUseRecv"},
    {C1, 0x18, 0x05, 0, "DGCashShopPeriodicItemRecv"},
    {C1, 0x18, 0x06, 0, "DGCashShopRecievePointRecv"},
    {C1, 0x18, 0x07, 0x03, nullptr},
    {C1, 0x1A, 0x00, 0, "DGLuckyCoinCountRecv"},
    {C2, 0x1A, 0, 0x01, "DGLuckyCoinRegisterRecv"},
    {C1, 0x1A, 0x02, 0, "DGLuckyCoinExchangeRecv"},
    {C1, 0x3E, 0x00, 0, "evolving-monster best score"},
    {C1, 0x3E, 0x01, 0, nullptr},
    {C1, 0x4C, 0x00, 0, "CMineSystem::DGAnsModifyUPTUserInfo"},
    {C1, 0x4C, 0x01, 0, "CMineSystem::GiveRewardItemToUPTUser"},
    {C1, 0x4E, 0x21, 0x20, nullptr},
    {C1, 0x4E, 0x22, 0x20, nullptr},
    {C1, 0x4E, 0x24, 0x20, "DGAnsPexiUseInfo"},
    {C1, 0x4E, 0x05, 0x20, "DGAnsPexiPeriodItemInfo"},
    {C2, 0x4E, 0, 0x20, "DGAnsPexiPeriodItemInfo"},
    {C1, 0x4E, 0x05, 0x00, nullptr},
    {C1, 0x4F, 0x01, 0, "DGAnsVuziruvCaseAddItem"},
    {C1, 0x4F, 0x02, 0, "DGAnsVuziruvCaseUseItem"},
    {C2, 0x4F, 0, 0x00, "DGAnsVuziruvCaseList"},
    {C1, 0x4F, 0x00, 0x00, nullptr},
    {C1, 0x52, 0, 0, "ItemSerialCreateRecv"},
    {C1, 0x56, 0, 0, "PetItemInfoRecv"},
    {C1, 0x60, 0, 0, "DGOptionDataRecv"},
    {C2, 0x6E, 0, 0x00, "DG_ResLoadBlockChattingUser"}, // the stored list is a C2 frame: its sub code at byte 4
    {C1, 0x6E, 0x00, 0, nullptr},
    {C2, 0x6F, 0, 0x00, "DGAnsRestoreItemListInfo"},
    {C1, 0x79, 0x03, 0, "DGResLoadPlayTimeEventInfo"},
    {C1, 0x79, 0x02, 0, nullptr},
    {C2, 0x81, 0, 0, "VD_DGAnsCastleInitData"},
    {C2, 0x83, 0, 0, "VD_DGAnsAllGuildMarkRegInfo"},
    {C2, 0x85, 0, 0, "VD_DGAnsCalcREgGuildList"},
    {C1, 0xB0, 0, 0, "DGCrywolfSyncRecv"},
    {C1, 0xB1, 0, 0, "DGCrywolfInfoLoadRecv"},
    {C1, 0xB8, 0x01, 0, "custom-quest value"},
    {C1, 0xB8, 0x02, 0, nullptr},
    {C1, 0xBC, 0x10, 0, "DGAnsHuntingRecordInfo"},
    {C1, 0xBC, 0x12, 0, "DGAnsHuntingRecordInfoUserOpen"},
    {C2, 0xBC, 0, 0x14, "DGAnsHuntingRecordInfo_Current"},
    {C1, 0xBC, 0x11, 0x10, nullptr},
    {C1, 0xBD, 0x02, 0, "KsAnsBloodCastleEnterCount"},
    {C1, 0xBD, 0x01, 0, nullptr},
    {C1, 0xBE, 0x15, 0, "KsEventRelayCore"},
    {C1, 0xC2, 0, 0, "DGWhisperOtherChannelRecv"},
    {C1, 0xC3, 0x01, 0, "server count of the map-server group"},
    {C1, 0xC3, 0x03, 0, "DGWhisperResponseRecv"},
    {C1, 0xC3, 0x04, 0, "DGDisconnectOtherChannelRecv"},
    {C1, 0xC3, 0x02, 0, nullptr},
    {C1, 0xCF, 0, 0, "DGCharTransferResult"},
    {C1, 0xD0, 0x01, 0, "CPeriodItemEx::DGAnsInsertPeriodItem"},
    {C1, 0xD0, 0x02, 0, "period-item delete answer"},
    {C1, 0xD0, 0x04, 0, "end of the period-item list"},
    {C1, 0xD0, 0x05, 0, "CPeriodItemEx::DGAnsSelectPeriodItemList"},
    {C2, 0xD0, 0, 0x03, "CPeriodItemEx::DGAnsExpiredItemList"},
    {C1, 0xD0, 0x03, 0, nullptr},
    {C2, 0xD0, 0, 0x01, nullptr},
    {C1, 0xD1, 0, 0, "DGInGameShopPointRecv"},
    {C1, 0xD4, 0, 0, "DGAnsLuckyItemList"},
    {C1, 0xE0, 0, 0, "DGAnsPentagramJewelList"},
    {C1, 0xE4, 0x03, 0, "DGAnsPeriodBuffSelect"},
    {C1, 0xE4, 0x01, 0, nullptr},
    {C2, 0xE5, 0, 0, "arca battle registered members"},
    {C2, 0xE6, 0, 0, "DGLoadEventInvenItem"},
    {C1, 0xE8, 0x00, 0, "CVyrRummyMng::DGAnsCardInfoLoad"},
    {C1, 0xE8, 0x20, 0, "CBombHuntMng::DGAnsBombHuntLoad"},
    {C1, 0xE8, 0x01, 0, nullptr},
    {C1, 0xE9, 0, 0, "DGAnsPShopItemValueInfo"},
    {C1, 0xEA, 0x04, 0, "DGAnsSwitchMultiWarehouse"},
    {C2, 0xEA, 0, 0x04, "DGAnsSwitchMultiWarehouse"},
    {C1, 0xEF, 0xFB, 0, "DGAnsEventMapEnterCount"},
    {C1, 0xEF, 0xFE, 0, "DG_Ans_EventMapInfo"},
    {C1, 0xEF, 0xFC, 0, nullptr},
    {C2, 0xF1, 0, 0, "DGLoadPexiInvenItem"},
    {C1, 0xF3, 0x01, 0, "DGAnsUBFAccountUserInfo"},
    {C1, 0xF3, 0x02, 0, "UBFRegisterAccountUserResult"},
    {C1, 0xF3, 0x03, 0, "battlefield character copy"},
    {C1, 0xF3, 0x05, 0, "DGAnsSetReceivedWinnerItem"},
    {C1, 0xF3, 0x06, 0, "DGAnsUBFGetReward"},
    {C1, 0xF3, 0x07, 0, "DGAnsCancelUnityBattleField"},
    {C1, 0xF3, 0x04, 0, nullptr},
    {C1, 0xF5, 0, 0, "DGAnsChaosCastleFinalRanking"},
    {C1, 0xF6, 0, 0, "DGAnsQuestExpUserInfo"},
    {C1, 0xF8, 0x2B, 0, "DGAnsArcaBattleIsTopRank"},
    {C1, 0xF8, 0x31, 0, "arca battle guild registration result"},
    {C1, 0xF8, 0x33, 0, "DGAnsArcaBattleGuildMemberJoin"},
    {C1, 0xF8, 0x35, 0, "DGAnsArcaBattleEnter"},
    {C1, 0xF8, 0x3A, 0, "CArcaBattle::AddWinningGuildInfo"},
    {C1, 0xF8, 0x40, 0, "arca battle state"},
    {C1, 0xF8, 0x42, 0, "DGAnsArcaBattleJoinMemberUnder"},
    {C1, 0xF8, 0x44, 0, "CArcaBattle::NotifyCancelLessGuildMember"},
    {C1, 0xF8, 0x46, 0, "arca battle member registration result"},
    {C1, 0xF8, 0x48, 0, "CArcaBattle::RemoveAllRewardGuildBuff"},
    {C1, 0xF8, 0x4C, 0, "CArcaBattle::DGAnsRewardGuildList"},
    {C1, 0xF8, 0x4E, 0, "CArcaBattle::DGAnsMarkReg"},
    {C1, 0xF8, 0x50, 0, "arca battle mark registration error"},
    {C1, 0xF8, 0x52, 0, "CArcaBattle::DGAnsMarkRank"},
    {C1, 0xF8, 0xF1, 0, "acheron guardian play"},
    {C1, 0xF8, 0x30, 0xFC, nullptr},
    {C2, 0xF8, 0, 0xFC, "all guild-mark counts"},
    {C2, 0xF8, 0, 0xFB, nullptr},
    {C2, 0xF8, 0, 0x40, nullptr},
    {C1, 0xF9, 0x01, 0, "DGAns_ChaosCastle_KillPoint_Result"},
    {C1, 0xF9, 0xA3, 0, "DGAns_GetCCFPermission"},
    {C1, 0xF9, 0xA4, 0, "DGAnsCCFStageNotice"},
    {C1, 0xF9, 0xA1, 0, nullptr},
    {C1, 0xFD, 0x00, 0, "DG_DSF_CanPartyEnter"},
    {C1, 0xFD, 0x03, 0, "devil square final stages"},
    {C1, 0xFD, 0x07, 0, "DG_DSF_GetReward"},
    {C2, 0xFD, 0, 0x05, "DGAnsDSFGoFinalParty"},
    {C1, 0xFD, 0x05, 0, nullptr},
    {C2, 0xFF, 0, 0, "diagnostic"},
    {C1, 0x02, 0, 0, nullptr},
};

const Route kLoginRoutes[] = {
    {C1, 0x00, 0, 0, "registration result"},
    {C1, 0x01, 0, 0, "JGAccountAnswer"},
    {C1, 0x06, 0, 0, "JGBillCheckRecv"},
    {C1, 0x07, 0, 0, "JGUserKillRecv"},
    {C1, 0x08, 0, 0, "JGOtherJoinRecv"},
    {C1, 0x09, 0, 0, "JGUserBlockRecv"},
    {C1, 0x20, 0, 0, "remote close order"},
    {C1, 0x30, 0, 0, "JGLoveHeartRecv"},
    {C1, 0x40, 0, 0, "JGNoticeAllRecv"},
    {C1, 0x41, 0, 0, "JGNoticeUserRecv"},
    {C1, 0x60, 0, 0, "dragon event toggle"},
    {C1, 0x61, 0, 0, "dragon event switch"},
    {C1, 0x62, 0, 0, "JGEventControlRecv"},
    {C2, 0x63, 0, 0, "GDReqPellamMailSend"},
    {C1, 0x7A, 0, 0, "JGMapServerMoveRecv"},
    {C1, 0x7B, 0, 0, "JGMapServerAuthRecv"},
    {C1, 0x02, 0, 0, nullptr},
    {C1, 0x05, 0, 0, nullptr},
    {C1, 0x7C, 0, 0, nullptr},
    {C1, 0xFF, 0, 0, nullptr},
};

const Route kExtendedRoutes[] = {
    {C1, 0x00, 0, 0, "QuorinAnsServerLogin"},
    {C1, 0x02, 0, 0, "QuorinAnsCharClose"},
    {C1, 0x30, 0, 0, "QuorinAnsGuildCreate"},
    {C1, 0x31, 0, 0, "QuorinAnsGuildDestroy"},
    {C1, 0x32, 0, 0, "QuorinAnsGuildMemberAdd"},
    {C1, 0x33, 0, 0, "QuorinAnsGuildMemberDel"},
    {C1, 0x35, 0, 0, "QuorinAnsGuildMemberInfo"},
    {C2, 0x36, 0, 0, "QuorinAnsGuildInfo"},
    {C1, 0x37, 0, 0, "guild score update"},
    {C1, 0x38, 0, 0, "QuorinAnsGuildNotice"},
    {C1, 0x39, 0, 0, "QuorinAnsGuildMemberAddWithoutIndex"},
    {C1, 0x40, 0, 0, "guild record for the registry"},
    {C1, 0x50, 0, 0, "QuorinAnsGuildChat"},
    {C1, 0x51, 0, 0, "QuorinAnsUnionChat"},
    {C1, 0x52, 0, 0, "QuorinAnsGensChat"},
    {C2, 0x60, 0, 0, "QuorinAnsFriendList"},
    {C1, 0x61, 0, 0, "QuorinAnsWaitFriendList"},
    {C1, 0x62, 0, 0, "QuorinAnsFriendState"},
    {C1, 0x63, 0, 0, "QuorinAnsFriendAdd"},
    {C1, 0x64, 0, 0, "QuorinAnsWaitFriendAdd"},
    {C1, 0x65, 0, 0, "QuorinAnsFriendDel"},
    {C1, 0x66, 0, 0, "QuorinAnsChatRoomCreate"},
    {C1, 0x70, 0, 0, "QuorinAnsFriendMailSend"},
    {C2, 0x71, 0, 0, "QuorinAnsFriendMailList"},
    {C2, 0x72, 0, 0, "QuorinAnsFriendMailRead"},
    {C1, 0x73, 0, 0, "QuorinAnsFriendMailDel"},
    {C1, 0x74, 0, 0, "QuorinAnsChatRoomInvite"},
    {C1, 0xA3, 0x01, 0x00, nullptr},
    {C1, 0xA3, 0x02, 0, "QuorinAnsRegGuildMatching"},
    {C1, 0xA3, 0x03, 0, "QuorinAnsDelGuildMatching"},
    {C1, 0xA3, 0x04, 0, "QuorinAnsJoinGuildMatching"},
    {C1, 0xA3, 0x05, 0, "QuorinAnsCancelJoinGuildMatching"},
    {C1, 0xA3, 0x06, 0, "QuorinAnsAllowJoinGuildMatching"},
    {C1, 0xA3, 0x08, 0, "QuorinAnsWaitStateGuildMatching"},
    {C1, 0xA3, 0x09, 0, "QuorinAnsGuildMatchingAcceptReject"},
    {C1, 0xA3, 0x10, 0, "QuorinAnsGuildMatchingNotiMaster"},
    {C1, 0xA3, 0x11, 0, "QuorinAnsUseGuildMatching"},
    {C2, 0xA3, 0, 0x00, "QuorinAnsGuildMatchingList"},
    {C2, 0xA3, 0, 0x07, "QuorinAnsWaitGuildMatchingList"},
    {C1, 0xA3, 0x00, 0x00, "QuorinAnsGuildMatchingList"},
    {C1, 0xA3, 0x12, 0x07, "QuorinAnsWaitGuildMatchingList"},
    {C2, 0xA3, 0, 0x02, nullptr},
    {C1, 0xA4, 0x00, 0, "QuorinAnsRegWantedPartyMember"},
    {C1, 0xA4, 0x02, 0, "QuorinAnsJoinMemberPartyMatching"},
    {C1, 0xA4, 0x03, 0, "QuorinAnsJoinMemberStateList"},
    {C1, 0xA4, 0x05, 0, "QuorinAnsAcceptMemberJoin"},
    {C1, 0xA4, 0x06, 0, "QuorinAnsCancelPartyMatching"},
    {C1, 0xA4, 0x07, 0, "QuorinAnsDeletePartyUser"},
    {C1, 0xA4, 0x08, 0, "QuorinAnsNewApplicantNotice"},
    {C1, 0xA4, 0x10, 0, "QuorinAnsFixAddPartyMember"},
    {C1, 0xA4, 0x11, 0, "QuorinAnsPartyMatchingMemberList"},
    {C1, 0xA4, 0x12, 0, "QuorinAnsPartyMatchingChat"},
    {C1, 0xA4, 0x13, 0, "QuorinAnsSwapLeader"},
    {C1, 0xA4, 0x14, 0, "QuorinAnsPartyMatchingNotice"},
    {C2, 0xA4, 0, 0x01, "QuorinAnsPartyMatchingList"},
    {C2, 0xA4, 0, 0x04, "QuorinAnsJoinMemberStateListLeader"},
    {C1, 0xA4, 0x09, 0x04, "QuorinAnsJoinMemberStateListLeader"},
    {C1, 0xA4, 0x01, 0x00, nullptr},
    {C1, 0xE1, 0, 0, "QuorinAnsGuildAssignStatus"},
    {C1, 0xE2, 0, 0, "QuorinAnsGuildAssignType"},
    {C1, 0xE5, 0, 0, "QuorinAnsRelationShipJoin"},
    {C1, 0xE6, 0, 0, "QuorinAnsRelationShipBreakOff"},
    {C2, 0xE7, 0, 0, "union or rival list"},
    {C2, 0xE8, 0, 0, "QuorinAnsRelationShipNotification"},
    {C2, 0xE9, 0, 0, "QuorinAnsUnionList"},
    {C1, 0xEB, 0x01, 0, "QuorinAnsKickOutUnionMember"},
    {C1, 0xEB, 0x02, 0, nullptr},
    {C1, 0xF8, 0x02, 0, "QuorinAnsGensInfo"},
    {C1, 0xF8, 0x04, 0, "QuorinAnsGensJoin"},
    {C1, 0xF8, 0x06, 0, "QuorinAnsGensLeave"},
    {C1, 0xF8, 0x0A, 0, "QuorinAnsGensAbusingInfo"},
    {C1, 0xF8, 0x0D, 0, "QuorinAnsGensReward"},
    {C1, 0xF8, 0x14, 0, "QuorinAnsGensRewardDay"},
    {C1, 0xF8, 0x10, 0, nullptr},
    {C1, 0xF8, 0x03, 0, nullptr},
    {C1, 0x34, 0, 0, nullptr},
    {C1, 0xFE, 0, 0, nullptr},
};

} // namespace

TEST_F(LinkDispatchTest, TheStorageAnswersReachTheirHandlers)
{
    ExpectRoutes(Link::Kestrin, kStorageRoutes);
}

TEST_F(LinkDispatchTest, TheLoginServiceAnswersReachTheirHandlers)
{
    ExpectRoutes(Link::Pellam, kLoginRoutes);
}

TEST_F(LinkDispatchTest, TheExtendedStorageAnswersReachTheirHandlers)
{
    ExpectRoutes(Link::Quorin, kExtendedRoutes);
}

TEST_F(LinkDispatchTest, CastleAnswersNeedTheCastleWorldAndItsGroup)
{
    struct Case
    {
        uint8_t head;
        uint8_t sub;
        int serverType;
        bool groupMatches;
        const char* handler;  // null: not reached
        const char* mismatch; // the red line of a group mismatch, null for none
    };
    const Case cases[] = {
        {0x80, 0x01, 1, true, "castle owner guild master", nullptr},
        {0x80, 0x01, 1, false, nullptr, nullptr},
        {0x80, 0x01, 0, true, nullptr, nullptr},
        {0x80, 0x00, 1, true, nullptr, nullptr},
        {0x80, 0x00, 1, false, nullptr, "[CastleSiege] PACKET-ERROR [0x80][0x00] VD_DGAnsCastleTotalInfo()"},
        {0x80, 0x00, 0, false, nullptr, nullptr},
        {0x80, 0x0A, 1, false, nullptr, "PACKET-ERROR [0x80][0x0A] VD_DGAnsGuildMarkRegInfo()"},
        {0x80, 0x0E, 1, true, "CCastleSiege::ClearSiegeGuildLists", nullptr},
        {0x80, 0x03, 0, false, "VD_DGAnsCastleNpcBuy", nullptr}, // delegated: no checks here
        {0x80, 0x0F, 0, false, "VD_DGAnsMapSvrMsgMultiCast", nullptr},
        {0x80, 0x1F, 0, false, "VD_DGAnsGlobalPostMultiCast", nullptr},
        {0x80, 0x17, 0, true, "castle synchronisation", nullptr},
        {0x80, 0x18, 0, true, "castle tribute money", nullptr},
        {0x80, 0x18, 0, false, nullptr, "PACKET-ERROR [0x80][0x18] VD_DGAnsCastleTributeMoney()"},
        {0x80, 0x19, 1, true, "castle tax information reset", nullptr},
        {0x80, 0x19, 0, true, nullptr, nullptr},
        {0x80, 0x13, 1, true, nullptr, nullptr},
        {0x82, 0x00, 1, false, nullptr, "PACKET-ERROR [0x82] VD_DGAnsCastleNpcInfo()"},
        {0x84, 0x00, 1, false, nullptr, "PACKET-ERROR [0x84] VD_DGAnsFirstCreateNPC()"},
        {0x89, 0x00, 1, false, nullptr, "PACKET-ERROR [0x89] VD_DGAnsCastleNpcUpdate()"},
        {0x89, 0x00, 1, true, nullptr, "VD_DGAnsCastleNpcUpdate() - Npc Data Update Result : 'FAIL'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.head) << " " << int(c.sub) << " type "
                                        << c.serverType << (c.groupMatches ? " group" : " other group"));
        gConfigread.ServerType = c.serverType;
        log_->Clear();
        Bytes f = CastleFrame(c.head, c.sub);
        if (!c.groupMatches)
        {
            PutGroup(f, 4, static_cast<int16_t>(OwnGroup() + 1));
            PutGroup(f, 8, static_cast<int16_t>(OwnGroup() + 1));
        }
        if (c.head != 0x80)
            f[4] = f[5] = f[6] = f[7] = 0; // the result of 82-89: 0
        // 82-89 are answered inside their row: those run, the 80 family is only routed.
        std::optional<std::string> reached;
        if (c.head == 0x80)
            reached = RoutedTo(Link::Kestrin, f);
        else
            Dispatch(Link::Kestrin, f);
        if (c.handler == nullptr)
            EXPECT_FALSE(reached.has_value()) << *reached;
        else
            EXPECT_EQ(reached.value_or("(dropped)"), c.handler);
        if (c.mismatch != nullptr)
            EXPECT_TRUE(Logged(c.mismatch));
        else
            EXPECT_FALSE(Logged("PACKET-ERROR"));
    }
}

TEST_F(LinkDispatchTest, AFrameShorterThanItsHandlerReadsIsRefused)
{
    struct Case
    {
        const char* what;
        Link link;
        Bytes frame;
        int needed;
    };
    Bytes memberList = Frame(C2, 0xE5, 0, 3, 60);     // three 28-byte entries from byte 8
    Bytes markCounts = Frame(C2, 0xF8, 0, 0xFC, 100); // ten 16-byte entries from byte 8
    markCounts[6] = 10;
    Bytes unionList = Frame(C2, 0xE7, 0, 0, 40); // ten guild numbers from byte 20
    unionList[6] = 10;
    Bytes mail = Frame(C2, 0x63, 0, 0, 100); // 100 text bytes from byte 58
    mail[56] = 100;
    Bytes guilds = CastleFrame(0x86, 0, 40); // five 12-byte entries from byte 16, result 1
    PutGroup(guilds, 4, 1);
    guilds[12] = 5;
    const Case cases[] = {
        {"character creation answer", Link::Kestrin, Frame(C1, 0x04, 0, 0, 55), 56},
        {"castle owner answer", Link::Kestrin, CastleFrame(0x80, 0x01, 33), 34},
        {"a family frame without its sub code", Link::Kestrin, Bytes{0xC1, 0x03, 0x4E}, 4},
        {"registered members past the frame", Link::Kestrin, memberList, 92},
        {"guild-mark counts past the frame", Link::Kestrin, markCounts, 168},
        {"castle guild list past the frame", Link::Kestrin, guilds, 76},
        {"account answer", Link::Pellam, Frame(C1, 0x01, 0, 0, 43), 44},
        {"map-server authentication answer", Link::Pellam, Frame(C1, 0x7B, 0, 0, 79), 80},
        {"mail text past the frame", Link::Pellam, mail, 158},
        {"guild score", Link::Quorin, Frame(C1, 0x37, 0, 0, 15), 16},
        {"union list past the frame", Link::Quorin, unionList, 60},
        {"matching list without byte 4", Link::Quorin, Bytes{0xC1, 0x04, 0xA3, 0x00}, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log_->Clear();
        Dispatch(c.link, c.frame);
        EXPECT_TRUE(Logged("error-L2 : ["));
        EXPECT_TRUE(Logged("its handler reads " + std::to_string(c.needed)));
    }
}

TEST_F(LinkDispatchTest, InlineStorageAnswersTakeEffect)
{
    gConfigread.ServerType = 0;
    // The group's server count.
    Dispatch(Link::Kestrin, Bytes{0xC1, 0x06, 0xC3, 0x01, 0x34, 0x12});
    EXPECT_EQ(MapSvrGroupServerCount, 0x1234);

    // Registered members of the obelisk war: at most 200 are kept.
    constexpr int kCount = 201;
    Bytes members = Frame(C2, 0xE5, 0, kCount, 8 + kCount * 28);
    std::memcpy(&members[8], "GuildA", 6);
    members[8 + 12] = 0x2A;
    std::memcpy(&members[8 + 16], "Member1", 7);
    Dispatch(Link::Kestrin, members);
    EXPECT_EQ(g_ArcaBattle.RegisteredMemberCount, 200);
    EXPECT_STREQ(g_ArcaBattle.RegisteredMembers[0].GuildName, "GuildA");
    EXPECT_EQ(g_ArcaBattle.RegisteredMembers[0].GuildNumber, 0x2A);
    EXPECT_STREQ(g_ArcaBattle.RegisteredMembers[0].Name, "Member1");
    // A count past 200 in a frame that carries only the 200 kept entries is cut, not refused.
    Bytes cut = Frame(C2, 0xE5, 0, 255, 8 + 200 * 28);
    std::memcpy(&cut[8 + 199 * 28 + 16], "Last", 4);
    g_ArcaBattle.RegisteredMemberCount = 0;
    Dispatch(Link::Kestrin, cut);
    EXPECT_EQ(g_ArcaBattle.RegisteredMemberCount, 200);
    EXPECT_STREQ(g_ArcaBattle.RegisteredMembers[199].Name, "Last");

    // The castle synchronisation of this server's group sets the record; another group's does not.
    Bytes sync = CastleFrame(0x80, 0x17, 32);
    sync[8] = 3;
    sync[9] = 0;
    sync[12] = 4;
    std::memcpy(&sync[24], "Owners", 6);
    Dispatch(Link::Kestrin, sync);
    EXPECT_EQ(g_CastleSiegeSync.CastleState, 3);
    EXPECT_EQ(g_CastleSiegeSync.TaxRateChaos, 4);
    EXPECT_STREQ(g_CastleSiegeSync.OwnerGuild, "Owners");
    PutGroup(sync, 4, static_cast<int16_t>(OwnGroup() + 1));
    sync[8] = 9;
    Dispatch(Link::Kestrin, sync);
    EXPECT_EQ(g_CastleSiegeSync.CastleState, 3);

    // The obelisk-war state is not taken on the obelisk world itself.
    Dispatch(Link::Kestrin, Bytes{0xC1, 0x05, 0xF8, 0x40, 6});
    EXPECT_EQ(g_ArcaBattle.State, 6);
    EXPECT_TRUE(Logged("[ArcaBattle] ArcaBattle Proc State [6]"));
    gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
    Dispatch(Link::Kestrin, Bytes{0xC1, 0x05, 0xF8, 0x40, 7});
    EXPECT_EQ(g_ArcaBattle.State, 6);
    EXPECT_TRUE(Logged("[ArcaBattle] ArcaBattle Proc State [7]"));

    // The diagnostic of a frame that does not reach byte 2000 reads nothing there.
    Dispatch(Link::Kestrin, Frame(C2, 0xFF, 0, 0, 100));
    EXPECT_TRUE(Logged("error-L2Kestrin RECV : 100 (0)"));
}

TEST_F(LinkDispatchTest, TheExtendedLogInRefusalOnlyLogs)
{
    Dispatch(Link::Quorin, Bytes{0xC1, 0x08, 0x00, 0x00, 0, 0, 0, 0});
    EXPECT_TRUE(Logged("Quorin Server Login Fail: 0"));
    EXPECT_FALSE(QuorinLinkReady());
}

TEST_F(LinkDispatchTest, AnswersAboutUsersChangeOnlyTheSlotsTheyName)
{
    gConfigread.MonsterCount = 1;
    gConfigread.SummonMonsterCount = 1;
    gConfigread.PlayerCount = 3;
    gConfigread.FirstUserIndex = 2;
    gConfigread.TotalObjectCount = 5;
    gObjAllocateTable();
    // Three users waited for the friend service: one in play, one closing, one not yet playing.
    for (int index = 2; index < 5; ++index)
    {
        gObj[index].Type = OBJ_USER;
        gObj[index].Connected = PLAYER_PLAYING;
        gObj[index].FriendListState = 1;
    }
    gObj[3].CloseCount = 2;
    gObj[4].Connected = PLAYER_LOGGED;
    Dispatch(Link::Quorin, Bytes{0xC1, 0x08, 0x00, 0x01, 0, 0, 0, 0});
    EXPECT_EQ(gObj[2].FriendListState, 0);
    EXPECT_EQ(gObj[3].FriendListState, 1);
    EXPECT_EQ(gObj[4].FriendListState, 1);

    // The evolving-monster best score reaches the record of the user it names, and only a user's.
    gObj[2].lpUserData->lpEvolutionMonster = std::make_unique<CEvolutionMonsterInfo>();
    Bytes score = Frame(C1, 0x3E, 0x00, 2, 12);
    const int32_t best = 4321;
    std::memcpy(&score[8], &best, sizeof(best));
    Dispatch(Link::Kestrin, score);
    EXPECT_EQ(gObj[2].lpUserData->lpEvolutionMonster->EvoBestScore, 4321);
    score[4] = 0; // a monster slot
    score[8] = 1;
    Dispatch(Link::Kestrin, score);
    EXPECT_EQ(gObj[2].lpUserData->lpEvolutionMonster->EvoBestScore, 4321);

    // The hunting-record open flag of a user.
    Bytes open = Frame(C1, 0xBC, 0x12, 0, 13);
    open[8] = 2;
    open[12] = 1;
    Dispatch(Link::Kestrin, open);
    EXPECT_EQ(gObj[2].HuntingRecordOpen, 1);
    EXPECT_TRUE(Logged("Get HuntingRecordInfoUserOpen Flag - 1 (0:NotOpen, 1:Open)"));
    gObjFreeTable();
}
