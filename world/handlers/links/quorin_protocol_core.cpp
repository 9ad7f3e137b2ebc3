// The extended storage link's answers: QuorinProtocolCore routes every frame of the extended storage
// service by head code (A3, A4, EB and F8 also by sub code); the log-in answer, the character-close relay
// and three registry answers are handled here.
#include "common/log.h"
#include "world/handlers/links/friend_answers.h"
#include "world/handlers/links/gens_answers.h"
#include "world/handlers/links/guild_answers.h"
#include "world/handlers/links/guild_matching_answers.h"
#include "world/base/link_text.h"
#include "world/handlers/links/party_matching_answers.h"
#include "world/handlers/links/quorin_protocol_core.h"
#include "world/handlers/links/service_links.h"
#include "world/handlers/links/union_answers.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/data/object_table.h"
#include "world/social/guild_class.h"
#include "world/data/social/guild_union.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char* kLink = "Quorin";

// 00: the log-in answer; users whose friend list waited for the service may ask again.
void QuorinAnsServerLogin(const uint8_t* frame, int)
{
    if (frame[3] == 0)
    {
        gLog.LogAdd("Quorin Server Login Fail: %d", frame[3]);
        return;
    }
    QuorinLoginAccepted();
    if (gObj == nullptr)
        return;
    for (int index = 0; index < ObjectTableCount(); ++index)
    {
        OBJECT_DATA& obj = gObj[index];
        if (obj.Type == OBJ_USER && obj.Connected == PLAYER_PLAYING && obj.CloseCount < 1 && obj.FriendListState == 1)
            obj.FriendListState = 0;
    }
}

// 02: a character left its world server; his guild's registry marks him offline.
void QuorinAnsCharClose(const uint8_t* frame, int)
{
    const std::string name = FieldTextAt(frame, 3, 10);
    const std::string guildName = FieldTextAt(frame, 13, 8);
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (guild == nullptr)
        return;
    for (int slot = 0; slot < MAX_GUILD_MEMBER; ++slot)
    {
        if (guild->Use[slot] != 1 || std::strncmp(guild->MemberName[slot], name.c_str(), 10) != 0)
            continue;
        guild->MemberIndex[slot] = -1;
        guild->ServerCode[slot] = 255;
        GuildRecount(*guild);
        return;
    }
}

// 37: a guild's score.
void QuorinAnsGuildScore(const uint8_t* frame, int)
{
    const std::string guildName = FieldTextAt(frame, 3, 8);
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (guild == nullptr)
        return;
    guild->TotalScore = ReadAt<int32_t>(frame, 12);
    gLog.LogAdd("%s Guild Score update (%d)", guildName.c_str(), guild->TotalScore);
}

// 40: a guild record for the registry.
void QuorinAnsGuildRecord(const uint8_t* frame, int)
{
    const std::string guildName = FieldTextAt(frame, 6, 8);
    const std::string master = FieldTextAt(frame, 15, 10);
    gGuildClass.AddGuild(ReadAt<uint16_t>(frame, 4), guildName.c_str(), frame + 26, master.c_str(),
                         ReadAt<int32_t>(frame, 60));
}

// E7: the union or rival list of one master guild (C2); up to 100 guild numbers from byte 20.
void QuorinAnsUnionRivalList(const uint8_t* frame, int size)
{
    constexpr int kMaxGuilds = 100;
    const uint8_t kind = frame[5];
    const int count = frame[6];
    if (count > kMaxGuilds || 20 + count * 4 > size)
    {
        LinkRefuseShortFrame(kLink, "union or rival list", 0xE7, size, 20 + count * 4);
        return;
    }
    const std::string master = FieldTextAt(frame, 7, 8);
    const int32_t number = ReadAt<int32_t>(frame, 16);
    int32_t list[kMaxGuilds] = {};
    std::memcpy(list, frame + 20, static_cast<size_t>(count) * 4);
    if (kind == 1)
    {
        UnionManager.AddUnion(number, master.c_str());
        UnionManager.SetUnionMembers(number, count, list);
    }
    else if (kind == 2)
    {
        UnionManager.AddUnion(number, master.c_str());
        UnionManager.SetUnionRivals(number, count, list);
    }
}

// The head table of the extended storage service's answers; the length of a row is what its handler reads.
const LinkRoute kQuorinRoutes[] = {
    {0x00, SubAt::None, 0, 0, kC1Sub, QuorinAnsServerLogin, "QuorinAnsServerLogin"},
    {0x02, SubAt::None, 0, 0, 21, QuorinAnsCharClose, "QuorinAnsCharClose"},
    {0x0D, SubAt::None, 0, 0, 20, QuorinAnsSavesConfirmed, "QuorinAnsSavesConfirmed"},
    {0x30, SubAt::None, 0, 0, 67, QuorinAnsGuildCreate, "QuorinAnsGuildCreate"},
    {0x31, SubAt::None, 0, 0, 26, QuorinAnsGuildDestroy, "QuorinAnsGuildDestroy"},
    {0x32, SubAt::None, 0, 0, 30, QuorinAnsGuildMemberAdd, "QuorinAnsGuildMemberAdd"},
    {0x33, SubAt::None, 0, 0, 26, QuorinAnsGuildMemberDel, "QuorinAnsGuildMemberDel"},
    {0x35, SubAt::None, 0, 0, 28, QuorinAnsGuildMemberInfo, "QuorinAnsGuildMemberInfo"},
    {0x36, SubAt::None, 0, 0, 88, QuorinAnsGuildInfo, "QuorinAnsGuildInfo"},
    {0x37, SubAt::None, 0, 0, 16, QuorinAnsGuildScore, "guild score update"},
    {0x38, SubAt::None, 0, 0, 102, QuorinAnsGuildNotice, "QuorinAnsGuildNotice"},
    {0x39, SubAt::None, 0, 0, 30, QuorinAnsGuildMemberAddWithoutIndex, "QuorinAnsGuildMemberAddWithoutIndex"},
    {0x40, SubAt::None, 0, 0, 64, QuorinAnsGuildRecord, "guild record for the registry"},
    {0x50, SubAt::None, 0, 0, 108, QuorinAnsGuildChat, "QuorinAnsGuildChat"},
    {0x51, SubAt::None, 0, 0, 108, QuorinAnsUnionChat, "QuorinAnsUnionChat"},
    {0x52, SubAt::None, 0, 0, 108, QuorinAnsGensChat, "QuorinAnsGensChat"},
    {0x60, SubAt::None, 0, 0, 20, QuorinAnsFriendList, "QuorinAnsFriendList"},
    {0x61, SubAt::None, 0, 0, 26, QuorinAnsWaitFriendList, "QuorinAnsWaitFriendList"},
    {0x62, SubAt::None, 0, 0, 27, QuorinAnsFriendState, "QuorinAnsFriendState"},
    {0x63, SubAt::None, 0, 0, 28, QuorinAnsFriendAdd, "QuorinAnsFriendAdd"},
    {0x64, SubAt::None, 0, 0, 28, QuorinAnsWaitFriendAdd, "QuorinAnsWaitFriendAdd"},
    {0x65, SubAt::None, 0, 0, 27, QuorinAnsFriendDel, "QuorinAnsFriendDel"},
    {0x66, SubAt::None, 0, 0, 49, QuorinAnsChatRoomCreate, "QuorinAnsChatRoomCreate"},
    {0x70, SubAt::None, 0, 0, 24, QuorinAnsFriendMailSend, "QuorinAnsFriendMailSend"},
    {0x71, SubAt::None, 0, 0, 91, QuorinAnsFriendMailList, "QuorinAnsFriendMailList"},
    {0x72, SubAt::None, 0, 0, 40, QuorinAnsFriendMailRead, "QuorinAnsFriendMailRead"},
    {0x73, SubAt::None, 0, 0, 18, QuorinAnsFriendMailDel, "QuorinAnsFriendMailDel"},
    {0x74, SubAt::None, 0, 0, 20, QuorinAnsChatRoomInvite, "QuorinAnsChatRoomInvite"},
    {0xA3, SubAt::C1Byte3, 0x01, 0x01, kC1Sub, nullptr, "guild matching 01 not used"},
    {0xA3, SubAt::C1Byte3, 0x02, 0x02, 12, QuorinAnsRegGuildMatching, "QuorinAnsRegGuildMatching"},
    {0xA3, SubAt::C1Byte3, 0x03, 0x03, 12, QuorinAnsDelGuildMatching, "QuorinAnsDelGuildMatching"},
    {0xA3, SubAt::C1Byte3, 0x04, 0x04, 12, QuorinAnsJoinGuildMatching, "QuorinAnsJoinGuildMatching"},
    {0xA3, SubAt::C1Byte3, 0x05, 0x05, 16, QuorinAnsCancelJoinGuildMatching, "QuorinAnsCancelJoinGuildMatching"},
    {0xA3, SubAt::C1Byte3, 0x06, 0x06, 36, QuorinAnsAllowJoinGuildMatching, "QuorinAnsAllowJoinGuildMatching"},
    {0xA3, SubAt::C1Byte3, 0x08, 0x08, 32, QuorinAnsWaitStateGuildMatching, "QuorinAnsWaitStateGuildMatching"},
    {0xA3, SubAt::C1Byte3, 0x09, 0x09, 12, QuorinAnsGuildMatchingAcceptReject, "QuorinAnsGuildMatchingAcceptReject"},
    {0xA3, SubAt::C1Byte3, 0x10, 0x10, 12, QuorinAnsGuildMatchingNotiMaster, "QuorinAnsGuildMatchingNotiMaster"},
    {0xA3, SubAt::C1Byte3, 0x11, 0x11, 8, QuorinAnsUseGuildMatching, "QuorinAnsUseGuildMatching"},
    {0xA3, SubAt::Byte4, 0x00, 0x00, 28, QuorinAnsGuildMatchingList, "QuorinAnsGuildMatchingList"},
    {0xA3, SubAt::Byte4, 0x07, 0x07, 24, QuorinAnsWaitGuildMatchingList, "QuorinAnsWaitGuildMatchingList"},
    {0xA4, SubAt::C1Byte3, 0x00, 0x00, 12, QuorinAnsRegWantedPartyMember, "QuorinAnsRegWantedPartyMember"},
    {0xA4, SubAt::C1Byte3, 0x02, 0x02, 12, QuorinAnsJoinMemberPartyMatching, "QuorinAnsJoinMemberPartyMatching"},
    {0xA4, SubAt::C1Byte3, 0x03, 0x03, 24, QuorinAnsJoinMemberStateList, "QuorinAnsJoinMemberStateList"},
    {0xA4, SubAt::C1Byte3, 0x05, 0x05, 30, QuorinAnsAcceptMemberJoin, "QuorinAnsAcceptMemberJoin"},
    {0xA4, SubAt::C1Byte3, 0x06, 0x06, 16, QuorinAnsCancelPartyMatching, "QuorinAnsCancelPartyMatching"},
    {0xA4, SubAt::C1Byte3, 0x07, 0x07, 20, QuorinAnsDeletePartyUser, "QuorinAnsDeletePartyUser"},
    {0xA4, SubAt::C1Byte3, 0x08, 0x08, 8, QuorinAnsNewApplicantNotice, "QuorinAnsNewApplicantNotice"},
    {0xA4, SubAt::C1Byte3, 0x10, 0x10, 12, QuorinAnsFixAddPartyMember, "QuorinAnsFixAddPartyMember"},
    {0xA4, SubAt::C1Byte3, 0x11, 0x11, 16, QuorinAnsPartyMatchingMemberList, "QuorinAnsPartyMatchingMemberList"},
    {0xA4, SubAt::C1Byte3, 0x12, 0x12, 85, QuorinAnsPartyMatchingChat, "QuorinAnsPartyMatchingChat"},
    {0xA4, SubAt::C1Byte3, 0x13, 0x13, 20, QuorinAnsSwapLeader, "QuorinAnsSwapLeader"},
    {0xA4, SubAt::C1Byte3, 0x14, 0x14, 20, QuorinAnsPartyMatchingNotice, "QuorinAnsPartyMatchingNotice"},
    {0xA4, SubAt::Byte4, 0x01, 0x01, 28, QuorinAnsPartyMatchingList, "QuorinAnsPartyMatchingList"},
    {0xA4, SubAt::Byte4, 0x04, 0x04, 20, QuorinAnsJoinMemberStateListLeader, "QuorinAnsJoinMemberStateListLeader"},
    {0xE1, SubAt::None, 0, 0, 28, QuorinAnsGuildAssignStatus, "QuorinAnsGuildAssignStatus"},
    {0xE2, SubAt::None, 0, 0, 16, QuorinAnsGuildAssignType, "QuorinAnsGuildAssignType"},
    {0xE5, SubAt::None, 0, 0, 37, QuorinAnsRelationShipJoin, "QuorinAnsRelationShipJoin"},
    {0xE6, SubAt::None, 0, 0, 20, QuorinAnsRelationShipBreakOff, "QuorinAnsRelationShipBreakOff"},
    {0xE7, SubAt::None, 0, 0, 20, QuorinAnsUnionRivalList, "union or rival list"},
    {0xE8, SubAt::None, 0, 0, 8, QuorinAnsRelationShipNotification, "QuorinAnsRelationShipNotification"},
    {0xE9, SubAt::None, 0, 0, 16, QuorinAnsUnionList, "QuorinAnsUnionList"},
    {0xEB, SubAt::Byte3, 0x01, 0x01, 28, QuorinAnsKickOutUnionMember, "QuorinAnsKickOutUnionMember"},
    {0xF8, SubAt::Byte3, 0x02, 0x02, 28, QuorinAnsGensInfo, "QuorinAnsGensInfo"},
    {0xF8, SubAt::Byte3, 0x04, 0x04, 8, QuorinAnsGensJoin, "QuorinAnsGensJoin"},
    {0xF8, SubAt::Byte3, 0x06, 0x06, 7, QuorinAnsGensLeave, "QuorinAnsGensLeave"},
    {0xF8, SubAt::Byte3, 0x0A, 0x0A, 176, QuorinAnsGensAbusingInfo, "QuorinAnsGensAbusingInfo"},
    {0xF8, SubAt::Byte3, 0x0D, 0x0D, 18, QuorinAnsGensReward, "QuorinAnsGensReward"},
    {0xF8, SubAt::Byte3, 0x10, 0x10, kC1Sub, nullptr, "gens member counts (no effect here)"},
    {0xF8, SubAt::Byte3, 0x14, 0x14, 12, QuorinAnsGensRewardDay, "QuorinAnsGensRewardDay"},
};
} // namespace

void QuorinProtocolCore(uint8_t headCode, const uint8_t* frame, int size)
{
    // A head above F8 is no answer of the service.
    if (headCode > 0xF8)
        return;
    DispatchLinkFrame(kLink, kQuorinRoutes, headCode, frame, size);
}

std::span<const LinkRoute> QuorinAnswerRoutes()
{
    return kQuorinRoutes;
}
