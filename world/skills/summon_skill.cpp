// Skill 63 calls the caster's party to his side, where the map's summon settings allow it.
#include "world/data/moments.h"
#include "world/skills/summon_skill.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/world_state.h"
#include "world/base/config_read.h"
#include "world/objects/geometry.h"
#include "world/base/language_system.h"
#include "world/objects/formatted_notice.h"
#include "world/data/rule_values.h"
#include "world/objects/world_texts.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>

std::array<SummonSkillSettings, SUMMON_SKILL_MAPS> gSummonSkillSettings{};

using namespace routine;

namespace
{
constexpr int kTextMapRefuses = 141;
constexpr int kTextBusy = 133;
constexpr int kTextCalled = 143;
constexpr int kTextRaklion = 299;
constexpr int kTextBattleZone = 533;
constexpr int kTextImperial = 147;
constexpr int kTextOtherSide = 511;

void CopyText(char (&to)[SUMMON_SKILL_TEXT], const char* from)
{
    std::strncpy(to, from, SUMMON_SKILL_TEXT - 1);
    to[SUMMON_SKILL_TEXT - 1] = '\0';
}

using rules::InRange;

// Whether the caster's map lets skill 63 call anyone.
bool MapAllowsSummon(const OBJECT_DATA& k)
{
    const int map = k.MapNumber;
    if (map == 9 || InRange(map, 11, 29) || map == 32 || map == 36 || map == 52 || map == 53 || map == 97)
        return false;
    if (map == 39 && !rules::IsCastleSiegeServer())
        return false;
    return !(InRange(map, 45, 50) && gMomentRelicHolder.Ask(k.m_Index));
}

bool IsBusy(const OBJECT_DATA& k)
{
    return k.m_IfState.use == 1 || k.pTransaction == 1;
}

bool InBossArea(const OBJECT_DATA& k)
{
    if (k.MapNumber == 112)
        return gMomentInMapBossZone.Ask(k.m_Index).has_value();
    return k.MapNumber == 113 && InRange(k.X, 14, 47) && InRange(k.Y, 202, 236);
}

void Notice(int index, const std::string& text)
{
    gObjSendFormattedNotice(index, "%s", text.c_str());
}

enum class Call
{
    Called,
    Skipped, // this member only
    Stopped, // the whole call ends
};

Call CallMember(OBJECT_DATA& k, OBJECT_DATA& m)
{
    if (!MapAllowsSummon(k))
    {
        WorldNoticeText(m.m_Index, kTextMapRefuses);
        return Call::Stopped;
    }
    if (IsBusy(k))
    {
        WorldNoticeText(m.m_Index, kTextBusy);
        return Call::Stopped;
    }
    const SummonSkillSettings& s = gSummonSkillSettings[k.MapNumber];
    if (s.EnableSkill == 0)
        return Call::Stopped;
    const int level = m.Level + (s.EnableUseML != 0 ? m.mLevel : 0);
    if (level < s.MinLvlSkillMove)
    {
        Notice(k.m_Index, FillTextFields(s.MessageSendToDL, {k.Name, std::to_string(k.MapNumber)}));
        Notice(m.m_Index, FillTextFields(s.MessageSendToMemberParty, {m.Name}));
        return Call::Stopped;
    }
    const int raklion = gWorldState.raklion.State;
    if (k.MapNumber == 58 && raklion >= 7 && raklion <= 10)
    {
        WorldNoticeText(k.m_Index, kTextRaklion);
        return Call::Stopped;
    }
    if (g_GensSystem.IsMapBattleZone(k.MapNumber))
    {
        WorldNoticeText(k.m_Index, kTextBattleZone);
        return Call::Stopped;
    }
    if (InRange(k.MapNumber, 69, 72))
    {
        WorldNoticeText(k.m_Index, kTextImperial);
        return Call::Stopped;
    }
    if (InBossArea(k))
        return Call::Stopped;
    if (rules::IsCastleSiegeServer() && gWorldState.castleSiege.State == SIEGE_STATE_STARTSIEGE &&
        CastleSiegeSideOf(m.m_Index) != CastleSiegeSideOf(k.m_Index))
    {
        const char* text = gLanguage.GetText(kTextOtherSide);
        Notice(k.m_Index, FillTextFields(text != nullptr ? text : "", {m.Name}));
        return Call::Skipped;
    }
    int16_t x = k.X;
    int16_t y = k.Y;
    if (!MapGetFreeCellNear(k.MapNumber, x, y))
    {
        x = k.X;
        y = k.Y;
    }
    m.DelayedMoveCountdown = 5;
    m.DelayedMoveMap = static_cast<int16_t>(k.MapNumber);
    m.DelayedMoveX = x;
    m.DelayedMoveY = y;
    WorldNoticeText(m.m_Index, kTextCalled);
    return Call::Called;
}
} // namespace

void CObjUseSkill::LoadSummonSkillData(const std::string& path)
{
    for (SummonSkillSettings& s : gSummonSkillSettings)
    {
        s.EnableSkill = 0;
        s.MinLvlSkillMove = 0;
    }
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("Failed to load %s file!", path.c_str());
        return;
    }
    for (pugi::xml_node map = doc.child("SummonSkill").child("Map"); map; map = map.next_sibling())
    {
        if (map.type() != pugi::node_element)
            continue;
        const int number = map.attribute("Number").as_int(-1);
        if (number < 0 || number >= SUMMON_SKILL_MAPS)
        {
            gLog.MsgBox("[SummonSkill] Invalid MapNumber (%d)", number);
            continue;
        }
        SummonSkillSettings& s = gSummonSkillSettings[static_cast<size_t>(number)];
        s.EnableSkill = map.attribute("EnableSkill").as_bool(false) ? 1 : 0;
        s.EnableUseML = map.attribute("EnableUseML").as_bool(false) ? 1 : 0;
        s.MinLvlSkillMove = map.attribute("MinLvlSkillMove").as_int(0);
        CopyText(s.MessageSendToDL, map.attribute("MessageSendToDL").as_string(""));
        CopyText(s.MessageSendToMemberParty, map.attribute("MessageSendToMemberParty").as_string(""));
    }
}

bool CObjUseSkill::SkillSummonParty(int caster, CMagicInf* /*skill*/)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || !IsUserOrOwned(*k))
        return false;
    if (k->PartyNumber < 0 || !gParty.IsParty(k->PartyNumber))
    {
        Announce(*k, 63, k->m_Index);
        return true;
    }
    for (int slot = 0; slot < 5; ++slot)
    {
        OBJECT_DATA* m = At(gParty.GetMemberIndex(k->PartyNumber, slot));
        if (m == nullptr || m == k)
            continue;
        if (CallMember(*k, *m) == Call::Stopped)
            return false;
    }
    Announce(*k, 63, k->m_Index);
    return true;
}

int SkillSummonPartyRoutine(const SkillCall& call)
{
    return CObjUseSkill::SkillSummonParty(call.caster, call.skill) ? 1 : 0;
}
