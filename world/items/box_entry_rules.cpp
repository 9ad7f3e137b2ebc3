// What each mixing box takes from the inventory: the chaos box all better items and a list of materials, the
// other boxes their own materials.
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/moments.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory_move.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <initializer_list>

namespace
{
struct CodeSpan
{
    int first;
    int last;
};

constexpr CodeSpan Code(int category, int index)
{
    return {ItemCode(category, index), ItemCode(category, index)};
}

constexpr CodeSpan Codes(int category, int first, int last)
{
    return {ItemCode(category, first), ItemCode(category, last)};
}

bool InSpans(int code, std::initializer_list<CodeSpan> spans)
{
    for (const CodeSpan& span : spans)
        if (code >= span.first && code <= span.last)
            return true;
    return false;
}

constexpr int kHighestPlainChaosCode = ItemCode(12, 50);

// The materials of level 0-3 without option that the chaos box takes beyond 12,50 (13,2 only with durability
// 255, tested apart).
const std::initializer_list<CodeSpan> kChaosMaterials = {
    Codes(12, 136, 137), Codes(12, 140, 141), Codes(12, 262, 265), Codes(12, 280, 282), Code(13, 14),
    Codes(13, 16, 17),   Codes(13, 32, 37),   Codes(13, 49, 53),   Codes(13, 83, 92),   Code(13, 147),
    Code(13, 211),       Codes(13, 276, 277), Codes(13, 351, 402), Code(13, 407),       Code(14, 3),
    Codes(14, 13, 14),   Codes(14, 16, 18),   Code(14, 22),        Code(14, 31),        Codes(14, 38, 39),
    Code(14, 42),        Code(14, 53),        Code(14, 96),        Codes(14, 103, 108), Codes(14, 112, 113),
    Codes(14, 121, 122), Codes(14, 176, 202), Codes(14, 210, 212), Codes(14, 309, 312), Codes(14, 341, 343),
    Code(14, 386),       Code(14, 389),       Codes(14, 394, 397), Codes(14, 399, 403), Codes(14, 405, 406),
    Codes(14, 408, 413), Codes(14, 415, 428), Codes(14, 500, 508),
};

const std::initializer_list<CodeSpan> kDarkTrainerMaterials = {
    Code(12, 15),        Code(13, 31),        Codes(13, 83, 92), Code(14, 13),      Code(14, 14),
    Code(14, 16),        Code(14, 22),        Code(14, 53),      Codes(14, 103, 108), Codes(14, 112, 113),
    Codes(14, 121, 122),
};

bool ChaosBoxTakes(const CItem& item)
{
    const int code = item.m_Code;
    if (item.m_Level >= 4 || item.m_OptionLevel > 0)
        return code != ItemCode(14, 11) && !IsItemAttributeType5(code) && (item.m_Period & 1) == 0;
    if (code <= kHighestPlainChaosCode || InSpans(code, kChaosMaterials))
        return true;
    if (code == ItemCode(13, 2))
        return item.m_Durability == 255.0f;
    return gMomentCustomMixMaterial.Ask(code).has_value();
}

bool BoxIsEmpty(const OBJECT_DATA& user)
{
    for (int position = 0; position < CHAOS_BOX_POSITIONS; ++position)
        if (user.pChaosBox[position].IsItem())
            return false;
    return true;
}

bool RefuseWithText(int aIndex, int text)
{
    NoticeSendToUser(aIndex, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
    return false;
}

// Box 15 keeps two classes from the seeds that are not theirs.
bool SocketBox15Takes(int aIndex, const OBJECT_DATA& user, int code)
{
    if (user.Class == 3 && (code == 6793 || code == 6798))
        return RefuseWithText(aIndex, 608);
    if (user.Class == 6 && (code == 6799 || code == 6794))
        return RefuseWithText(aIndex, 609);
    return true;
}
} // namespace

bool IsChaosBoxKind(int kind)
{
    return kind == BOX_CHAOS || (kind >= BOX_DARK_TRAINER && kind <= BOX_SOCKET_LAST) ||
           kind == BOX_BOOTY_FIRST || kind == BOX_BOOTY_LAST;
}

bool BoxEntryAllowed(int aIndex, const CItem& item, int kind)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pChaosBox == nullptr || !item.IsItem())
        return false;
    const int code = item.m_Code;
    switch (kind)
    {
    case BOX_CHAOS:
        return ChaosBoxTakes(item);
    case BOX_DARK_TRAINER:
        return InSpans(code, kDarkTrainerMaterials);
    case 6:
        return gJewelOfHarmonySystem.IsGemstone(code);
    case 7:
        if (IsItemAttributeType5(code) || !gJewelOfHarmonySystem.IsSmeltableItem(item))
            return RefuseWithText(aIndex, 278);
        return true;
    case 8:
        return gJewelOfHarmonySystem.HasHarmonyOption(item);
    case 9:
        return InSpans(code, {Code(14, 54), Code(14, 92), Code(14, 93), Code(14, 95)});
    case BOX_EVENT_MIX:
        return InSpans(code, {Codes(14, 88, 90)});
    case 11:
    case 12:
    case 13:
    case 14:
    case BOX_BOOTY_FIRST:
        return true;
    case BOX_SOCKET_EMPTY_ONLY:
        return BoxIsEmpty(*user) && SocketBox15Takes(aIndex, *user, code);
    case BOX_SOCKET_LAST:
        return BoxIsEmpty(*user);
    case BOX_BOOTY_LAST:
        return code == ItemCode(14, 21) && item.m_Level == 3;
    default:
        return false;
    }
}
