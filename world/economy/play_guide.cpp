#include "world/economy/play_guide.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/client_engine.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/object_table.h"
#include "world/wire/client/client_frame.h"

#include <pugixml.hpp>

CPlayGuide g_PlayGuide;

namespace
{
#pragma pack(push, 1)
struct PlayGuideClick // 6D
{
    uint8_t c;
    uint8_t size;
    uint8_t head;
    uint8_t sub;
    int16_t GuideLevel;
};
static_assert(sizeof(PlayGuideClick) == 6);
#pragma pack(pop)

int EffectiveLevel(const OBJECT_DATA& o)
{
    return o.Level + (o.Level >= 400 && o.ChangeUp >= 2 ? o.mLevel : 0);
}

void Show(OBJECT_DATA& o, int level)
{
    o.PlayGuideLvL = static_cast<int16_t>(level);
    o.PlayGuideCheck = 0;
    GCAwesomiumPlayGuideOptionSend(o.m_Index, level);
}
} // namespace

void CPlayGuide::LoadPlayGuide(const std::string& path)
{
    levels_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), result.description());
        return;
    }
    ForEachElementFrom(doc.child("PlayGuide").child("Info"),
                       [&](const pugi::xml_node& n) { levels_.push_back(n.attribute("Level").as_int()); });
}

bool CPlayGuide::SearchGuideOption(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        gLog.LogAdd("[Search play guide option] lpObj is null.");
        return false;
    }
    OBJECT_DATA& o = *obj;
    if (o.Type != OBJ_USER)
    {
        gLog.LogAdd("[Search play guide option] Type != OBJ_USER");
        return false;
    }
    if (o.Connected != PLAYER_PLAYING || o.CloseCount > 0)
    {
        gLog.LogAdd("[Search play guide option] [%s][%s] Not play user.", o.AccountID, o.Name);
        return false;
    }
    const int level = EffectiveLevel(o);
    int count = 0;
    while (count < static_cast<int>(levels_.size()) && levels_[count] <= level)
        ++count;
    const int index = count - 1;
    if (index < 0 || index >= static_cast<int>(levels_.size()))
    {
        gLog.LogAdd("[Search play guide option] [%s][%s] Search count is not valid.", o.AccountID, o.Name);
        return false;
    }
    const int fresh = levels_[index];
    const int stored = o.PlayGuideLvL;
    if (fresh == stored)
    {
        if (o.PlayGuideCheck != 1)
            GCAwesomiumPlayGuideOptionSend(o.m_Index, stored);
    }
    else if (fresh > stored)
    {
        gLog.LogAdd("[Search play guide option] [%s][%s] Play guide level info renewal. (Level: %d -> %d)(State: %d "
                    "-> 0)",
                    o.AccountID, o.Name, stored, fresh, o.PlayGuideCheck);
        Show(o, fresh);
    }
    else
    {
        gLog.LogAdd("[Search play guide option] [%s][%s] error - Is reduced level user??. [User Lv: %d] [Search guide "
                    "Lv: %d] [DB guide Lv: %d (%d)]",
                    o.AccountID, o.Name, level, fresh, stored, o.PlayGuideCheck);
        if (stored > level)
            Show(o, fresh);
        else if (o.PlayGuideCheck == 0)
            GCAwesomiumPlayGuideOptionSend(o.m_Index, stored);
    }
    return true;
}

void GCAwesomiumPlayGuideOptionSend(int index, int guideLevel)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("[GCAwesomiumPlayGuideOptionSend] - User index check error.(%d)", index);
        return;
    }
    const uint8_t frame[6] = {0xC1, 0x06, 0x6D, 0x00, static_cast<uint8_t>(guideLevel & 0xFF),
                              static_cast<uint8_t>((guideLevel >> 8) & 0xFF)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGZedorazadPlayGuideOptionButtonClickRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("[CGZedorazadPlayGuideOptionButtonClickRecv] - User index check error.(%d)", index);
        return;
    }
    const auto* r = ClientFrameAs<PlayGuideClick>(packet, length, index, "CGZedorazadPlayGuideOptionButtonClickRecv");
    if (r == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (r->GuideLevel == o.PlayGuideLvL)
    {
        o.PlayGuideCheck = 1;
        return;
    }
    gLog.LogAdd("[CGZedorazadPlayGuideOptionButtonClickRecv] [%s][%s] Miss match play guide level. [User Guide "
                "Lv:%d][User Lv:%d][User Master Lv:%d][Client Guide Lv:%d]",
                o.AccountID, o.Name, o.PlayGuideLvL, o.Level, o.mLevel, r->GuideLevel);
}
