#include "world/data/items/item.h"

#include "common/log.h"
#include "world/data/items/formula_data.h"
#include "world/data/items/harmony_option.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/data/moments.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

std::atomic<uint64_t> gExpiredPeriodWrites{0};

namespace
{
constexpr bool Is(int code, int category, int index)
{
    return code == ItemCode(category, index);
}
constexpr bool In(int code, int category, int first, int last)
{
    return code >= ItemCode(category, first) && code <= ItemCode(category, last);
}
bool IsAny(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Category 12 index 200-220, or index 306-310 of any category.
bool IsPentagramRange(int code)
{
    return In(code, 12, 200, 220) || (code >= 0 && ItemIndex(code) >= 306 && ItemIndex(code) <= 310);
}

bool IsCompanionItemCode(int code)
{
    return IsValidItemCode(code) && ItemAttribute[code].KindA == 12 && ItemAttribute[code].KindB == 0;
}

bool IsCompanionSpecialItemCode(int code)
{
    return IsValidItemCode(code) && ItemAttribute[code].KindA == 12 && ItemAttribute[code].KindB >= 63 &&
           ItemAttribute[code].KindB <= 66;
}

// Not a socket item, a pentagram or a pentagram-like code.
bool IsPlainItem(int code)
{
    return code >= 0 && !gItemSocketOptionSystem.IsSocketItemCode(code) && !In(code, 12, 200, 220) &&
           !(ItemIndex(code) >= 306 && ItemIndex(code) <= 310) && !gMomentErrtelCode.Ask(code);
}

// The socket-byte bonus of a plain item: one of the first three sockets holds an option or is empty.
bool HasSocketByteBonus(int code, const uint8_t* sockets)
{
    return sockets != nullptr && IsPlainItem(code) && (sockets[0] < 254 || sockets[1] < 254 || sockets[2] < 254);
}

int Tri(int lv)
{
    return lv > 9 ? (lv - 9) * (lv - 8) / 2 : 0;
}

int Div(int a, int b)
{
    return b != 0 ? a / b : 0;
}

class OptionList
{
public:
    explicit OptionList(CItem& item) : item_(item) {}
    void Append(int id)
    {
        if (item_.m_SpecialOptionCount < MAX_ITEM_SPECIAL_OPTION)
            item_.m_SpecialOption[item_.m_SpecialOptionCount++] = id;
    }
    void AppendBits(int bits, std::initializer_list<std::pair<int, int>> bitIds)
    {
        for (const auto& [bit, id] : bitIds)
        {
            if (bits & bit)
                Append(id);
        }
    }

private:
    CItem& item_;
};

// Slot 2 of the special options: the additional option, with the ids of the wings and jewellery.
void BuildOptionSlot(CItem& item, const ITEM_ATTRIBUTE& attr, int code, int o)
{
    const int category = ItemCategory(code);
    const int exc = item.m_Excellent;
    int id = 0;
    auto str = [&](int factor) { item.m_RequireStrength += factor * o; };
    auto pick = [&](int otherwise, int bit, int withBit) { return (exc & bit) ? withBit : otherwise; };

    if (o != 0)
    {
        if (category <= 11)
        {
            if (category <= 4)
                id = 80;
            else if (category == 5)
                id = attr.Slot == 1 ? 113 : 81;
            else if (category == 6)
                id = 82;
            else
                id = 83;
            item.m_OptionLevel = static_cast<uint8_t>(o);
            str(4);
        }
        else if (Is(code, 13, 3))
        {
            item.m_OptionLevel = static_cast<uint8_t>(o);
            int slot = 2;
            if (o & 0x02)
                item.m_SpecialOption[slot++] = 103;
            if (o & 0x04)
            {
                item.m_SpecialOption[slot++] = 97;
                item.m_AttackSpeed = static_cast<uint8_t>(item.m_AttackSpeed + 5);
            }
            item.m_SpecialOption[slot] = (o & 0x01) ? 104 : 0;
            item.m_SpecialOptionCount = static_cast<uint8_t>(slot + 1);
            return;
        }
        else
        {
            bool listed = true;
            if (In(code, 13, 8, 13) || In(code, 13, 20, 28) || In(code, 13, 109, 115) || In(code, 13, 171, 176))
                id = Is(code, 13, 24) ? 172 : Is(code, 13, 28) ? 173 : 85;
            else if (Is(code, 13, 30))
            {
                id = 80;
                str(8);
            }
            else if (Is(code, 12, 0))
                id = 85;
            else if (Is(code, 12, 1))
            {
                id = 81;
                str(4);
            }
            else if (Is(code, 12, 2))
            {
                id = 80;
                str(4);
            }
            else if (Is(code, 12, 3))
            {
                str(4);
                id = pick(80, 0x20, 85);
            }
            else if (Is(code, 12, 4))
            {
                str(4);
                id = pick(85, 0x20, 81);
            }
            else if (IsAny(code, {ItemCode(12, 5), ItemCode(12, 49), ItemCode(12, 269)}))
            {
                str(4);
                id = pick(85, 0x20, 80);
            }
            else if (Is(code, 12, 6))
            {
                str(4);
                id = pick(81, 0x20, 80);
            }
            else if (Is(code, 12, 50) || Is(code, 12, 270) ||
                     IsAny(code, {ItemCode(12, 36), ItemCode(12, 38), ItemCode(12, 40)}))
                id = (exc & 0x10) ? 80 : (exc & 0x20) ? 83 : 85;
            else if (IsAny(code, {ItemCode(12, 262), ItemCode(12, 263), ItemCode(12, 265), ItemCode(12, 284),
                                  ItemCode(12, 285), ItemCode(12, 287)}))
                id = pick(85, 0x10, 80);
            else if (Is(code, 12, 264) || Is(code, 12, 286))
                id = pick(113, 0x10, 81);
            else if (In(code, 12, 280, 282) ||
                     IsAny(code, {ItemCode(12, 266), ItemCode(12, 267), ItemCode(12, 283)}))
                id = 85;
            else if (Is(code, 12, 37))
                id = (exc & 0x10) ? 81 : (exc & 0x20) ? 83 : 85;
            else if (Is(code, 12, 39) || Is(code, 12, 268))
                id = (exc & 0x10) ? 80 : (exc & 0x20) ? 81 : 85;
            else if (Is(code, 12, 41))
            {
                id = 81;
                str(4);
            }
            else if (Is(code, 12, 42))
            {
                str(4);
                id = pick(113, 0x20, 81);
            }
            else if (Is(code, 12, 43))
                id = (exc & 0x10) ? 81 : (exc & 0x20) ? 113 : 85;
            else if (Is(code, 12, 279))
                id = 80;
            else
                listed = false;
            if (listed)
                item.m_OptionLevel = static_cast<uint8_t>(o);
        }
    }
    if (In(code, 12, 200, 220))
        id = 108;
    item.m_SpecialOption[2] = id;
    item.m_SpecialOptionCount = 3;
}

void BuildExcellentOptions(CItem& item, int code, int x)
{
    OptionList list(item);
    const int category = ItemCategory(code);
    const bool defensive = (category >= 6 && category <= 11) || Is(code, 13, 8) || Is(code, 13, 9) ||
                           In(code, 13, 21, 24) || In(code, 13, 110, 112) || In(code, 13, 173, 176);
    const bool offensive = category <= 5 || Is(code, 13, 12) || Is(code, 13, 13) || In(code, 13, 25, 28) ||
                           Is(code, 13, 109) || In(code, 13, 113, 115) || Is(code, 13, 171) || Is(code, 13, 172) ||
                           Is(code, 13, 408);
    if (defensive)
        list.AppendBits(x, {{0x20, 86}, {0x10, 87}, {0x08, 88}, {0x04, 89}, {0x02, 90}, {0x01, 91}});
    if (offensive)
    {
        const bool magic = category == 5 || IsAny(code, {ItemCode(13, 12), ItemCode(13, 25), ItemCode(13, 27),
                                                         ItemCode(13, 109), ItemCode(13, 115)});
        list.AppendBits(x, {{0x20, 92}, {0x10, magic ? 95 : 93}, {0x08, magic ? 96 : 94}, {0x04, 97}});
        if (x & 0x04)
            item.m_AttackSpeed = static_cast<uint8_t>(item.m_AttackSpeed + 7);
        list.AppendBits(x, {{0x02, 98}, {0x01, 99}});
    }
}

void BuildSocketAndWingOptions(CItem& item, const ITEM_ATTRIBUTE& attr, int code)
{
    OptionList list(item);
    int used = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (item.m_Socket[i] < 254)
            ++used;
    }
    if (used >= 1)
    {
        if (attr.KindA == 14 || attr.KindA == 16)
            list.Append(116 + used);
        else if (attr.KindA == 15 || attr.KindA == 17)
            list.Append(119 + used);
        else if (attr.Type == ITEM_TYPE_8)
            list.Append(116 + used);
    }

    const int exc = item.m_Excellent;
    if (In(code, 12, 3, 6) || Is(code, 12, 42) || Is(code, 12, 269) || Is(code, 13, 30))
        list.AppendBits(exc,
                        {{0x01, 100}, {0x02, 101}, {0x04, 102}, {0x10, 114}, {0x08, attr.KindB == 26 ? 105 : 103}});
    else if (Is(code, 13, 37))
    {
        if (exc & 0x01)
            list.Append(106);
        else if (exc & 0x02)
            list.Append(107);
        else if (exc & 0x04)
            list.Append(112);
    }
    else if (In(code, 12, 36, 40) || Is(code, 12, 43) || Is(code, 12, 50) || Is(code, 12, 270))
        list.AppendBits(exc, {{0x01, 108}, {0x02, 109}, {0x04, 110}, {0x08, 111}});
    else if (In(code, 12, 280, 282))
        list.AppendBits(exc, {{0x10, 109}, {0x08, 94}, {0x04, 90}, {0x02, 92}, {0x01, 116}});
    else if (In(code, 12, 262, 265) || In(code, 12, 284, 287))
        list.AppendBits(exc, {{0x01, 102}, {0x02, 110}});
    else if (Is(code, 12, 267) || Is(code, 12, 283))
        list.AppendBits(exc, {{0x01, 102}, {0x02, 110}, {0x04, 116}});
}

void BuildSetOption(CItem& item, const ITEM_ATTRIBUTE& attr, int h)
{
    item.m_SetValue = 0;
    const int a = attr.SetAttribute;
    if (h == 0 || a == 0)
        return;
    OptionList list(item);
    if (attr.KindA == 15 || attr.KindA == 17)
    {
        if (a >= 1 && a <= 5)
            list.Append(169 + a);
        else if (a == 6)
        {
            for (int id = 196; id <= 200; ++id)
                list.Append(id);
        }
        else
            list.Append(0);
        if (h == 1 || h == 2)
        {
            const int formulaSet = (a >= 1 && a <= 6) ? a : 1;
            const FormulaEntry& formula = gFormulaData.SetOption[2 * (formulaSet - 1) + (h - 1)];
            const double value = gFormulaData.Evaluate(formula.Data, static_cast<int>(attr.Level), item.m_Code);
            item.m_SetValue = static_cast<uint8_t>(static_cast<int>(value));
        }
        return;
    }
    list.Append(169 + a);
    item.m_SetValue = static_cast<uint8_t>(5 * h);
}
}

void CItem::Clear()
{
    m_Code = -1;
    m_Serial = 0;
    m_Level = 0;
    m_Slot = 0;
    m_TwoHand = 0;
    m_AttackSpeed = 0;
    m_DamageMin = 0;
    m_DamageMax = 0;
    m_BlockingRate = 0;
    m_Defense = 0;
    m_MagicDefense = 0;
    m_Durability = 0.0f;
    m_WearCounter = 0;
    m_SpecialOptionCount = 0;
    std::fill(std::begin(m_SpecialOption), std::end(m_SpecialOption), 0);
    std::fill(std::begin(m_Resistance), std::end(m_Resistance), 0);
    m_Value = 0;
    m_ShopPrice = -1;
    std::fill(std::begin(m_ShopJewelPrice), std::end(m_ShopJewelPrice), -1);
    m_Listed = 1;
    m_SkillFlag = 0;
    m_LuckFlag = 0;
    m_OptionLevel = 0;
    m_Excellent = 0;
    m_DurabilityPenalty = -1.0f;
    m_QuestItem = 0;
    m_SetOption = 0;
    m_PetFlag = 0;
    m_PetLevel = 1;
    m_PetExp = 0;
    m_Harmony = 0;
    m_Option380 = 0;
    m_SocketBonus = 255;
    std::fill(std::begin(m_Socket), std::end(m_Socket), 255);
    m_WearRate = 0;
    m_SocketWearRate = 0;
    m_SocketStrengthReduce = 0;
    m_SocketDexterityReduce = 0;
    m_Period = 0;
}

void CItem::Build(int code, int skillFlag, int luckFlag, int optionLevel, int excellent, int setOption,
                  int option380, const uint8_t* sockets, uint8_t socketBonus, uint8_t period)
{
    // 1. Code check.
    if (code > MAX_ITEM_CODE - 1)
        gLog.LogAddColor(LOG_RED, "error-L1 : ItemIndex error %d", code);
    if (!IsValidItemCode(code))
    {
        gSetItemOption.IsSetItem(code);
        gSetItemOption.IsSetItem(code);
        Clear();
        return;
    }
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    const int L = attr.Level;
    const int lv = m_Level;
    const bool socketItem = gItemSocketOptionSystem.IsSocketItemCode(code);

    // 2. Excellent bits; the working excellent x is only kept for items that are no wings.
    m_SerialFlag = attr.Serial;
    m_Excellent = attr.OptionFlag != 0 ? static_cast<uint8_t>(excellent) : 0;
    m_Code = static_cast<int16_t>(code);
    int x = (GetItemWingGrade(code) == WING_GRADE_NONE && !Is(code, 13, 37)) ? excellent : 0;

    // 3. Set option.
    int h = 0;
    const int s = setOption & 0xFF;
    const int tier = s & 0x03;
    const int bonus = (s >> 2) & 0x03;
    bool setStored = false;
    if (gSetItemOption.IsSetItem(code) && (tier == 1 || tier == 2) && (bonus == 1 || bonus == 2))
    {
        m_SetOption = static_cast<uint8_t>(s & 0x0F);
        setStored = true;
    }
    else if (gSetItemOption.IsSetItem(code) && s != 255 && ((s & 0x30) == 0x10 || (s & 0x30) == 0x20))
    {
        m_SetOption = static_cast<uint8_t>(s);
        setStored = true;
    }
    else
        m_SetOption = socketItem ? static_cast<uint8_t>(s) : 0;
    if (setStored && m_SetOption != 0)
    {
        m_Excellent = 0;
        x = 0;
        h = (s & 0x0F) / 4;
    }

    // 4. Sockets, 380 and harmony.
    m_Option380 = static_cast<uint8_t>(option380);
    auto copySockets = [&](bool withBonus) {
        if (sockets == nullptr)
            return;
        if (withBonus)
            m_SocketBonus = socketBonus;
        std::memcpy(m_Socket, sockets, MAX_SOCKET_SLOT);
    };
    auto clearExtras = [&]() {
        x = 0;
        m_Option380 = 0;
        m_Excellent = 0;
        m_Harmony = 0;
        m_SetOption = 0;
    };
    if (socketItem)
    {
        copySockets(true);
        m_Option380 = 0;
        x = 0;
        m_Harmony = 0;
    }
    else if (IsPentagramRange(code) || gMomentErrtelCode.Ask(code))
    {
        copySockets(true);
        clearExtras();
    }
    else if (IsCompanionSpecialItemCode(code))
    {
        copySockets(true);
        clearExtras();
    }
    else if (IsCompanionItemCode(code))
    {
        m_SocketBonus = 0;
        copySockets(false);
        clearExtras();
    }
    else
    {
        m_SocketBonus = 0;
        if (sockets != nullptr)
            std::memcpy(m_Socket, sockets, MAX_SOCKET_SLOT);
        else
            std::fill(std::begin(m_Socket), std::end(m_Socket), 255);
    }

    // 5-6.
    m_Period = period;
    if (IsAny(code, {ItemCode(0, 19), ItemCode(0, 51), ItemCode(2, 13), ItemCode(2, 25), ItemCode(3, 27),
                     ItemCode(4, 18), ItemCode(4, 30), ItemCode(5, 10), ItemCode(5, 49), ItemCode(5, 50)}))
        x = 0;

    // 7. Maximum durability and its thresholds.
    if (CalcItemDurability(code, 0, 0, 0, nullptr) == 0)
        m_MaxDurability = 0.0f;
    else
        m_MaxDurability = static_cast<float>(CalcItemDurability(code, lv, x & 0x7F, m_SetOption, m_Socket));
    m_DurabilityThreshold[ITEM_DUR_HALF] = m_MaxDurability * 0.5f;
    m_DurabilityThreshold[ITEM_DUR_THIRD] = m_MaxDurability * 0.3f;
    m_DurabilityThreshold[ITEM_DUR_FIFTH] = m_MaxDurability * 0.2f;

    // 8. Seeds carry their level in the durability.
    if (category == 12 && ((index >= 100 && index <= 129) || (index >= 311 && index <= 400)))
        m_Durability = static_cast<float>((index - 100) / 6 + 1);

    // 9. Figures of the attribute.
    m_Value = attr.Value;
    m_AttackSpeed = attr.AttackSpeed;
    m_TwoHand = attr.TwoHand;
    m_DamageMin = attr.DamageMin;
    m_DamageMax = attr.DamageMax;
    m_BlockingRate = attr.SuccessfulBlocking;
    m_Defense = attr.Defense;
    m_MagicDefense = attr.MagicDefense;
    m_WalkSpeed = attr.WalkSpeed;
    m_SerialFlag = attr.Serial;
    m_RequireCommand = 0;
    m_QuestItem = (In(code, 14, 23, 26) || In(code, 14, 65, 68)) ? 1 : 0;
    const bool curseBook = category == 5 && attr.Slot == 1;
    m_CursePower = curseBook ? attr.MagicPower : 0;
    m_MagicPower = curseBook ? 0 : attr.MagicPower;

    // 10. Durability penalty.
    const float d = m_Durability;
    if (d == 0.0f)
        m_DurabilityPenalty = 1.0f;
    else if (d < m_DurabilityThreshold[ITEM_DUR_FIFTH])
        m_DurabilityPenalty = 0.5f;
    else if (d < m_DurabilityThreshold[ITEM_DUR_THIRD])
        m_DurabilityPenalty = 0.3f;
    else if (d < m_DurabilityThreshold[ITEM_DUR_HALF])
        m_DurabilityPenalty = 0.2f;
    else
        m_DurabilityPenalty = 0.0f;

    // 11. Classes and resistances.
    std::memcpy(m_ClassPermission, attr.ClassPermission, sizeof(m_ClassPermission));
    for (int i = 0; i < 7; ++i)
        m_Resistance[i] = static_cast<uint8_t>(attr.Resistance[i] * lv);

    // 12. Requirements.
    const int B = L + 3 * lv;
    auto requirement = [](int base, int attrValue, int factor) {
        return attrValue != 0 ? base * attrValue * factor / 100 + 20 : 0;
    };
    m_RequireStrength = requirement(B, attr.RequireStrength, 3);
    m_RequireDexterity = requirement(B, attr.RequireDexterity, 3);
    m_RequireEnergy = curseBook ? requirement(L + lv, attr.RequireEnergy, 3) : requirement(B, attr.RequireEnergy, 4);
    if (category <= 11)
    {
        m_RequireVitality = requirement(B, attr.RequireVitality, 3);
        m_RequireCommand = requirement(B, attr.RequireCommand, 3);
    }
    else
    {
        m_RequireVitality = 0;
        m_RequireCommand = 0;
    }
    int petLevel = m_PetLevel;
    if (Is(code, 13, 4) || Is(code, 13, 5))
        petLevel = std::min(petLevel, 70);
    if (Is(code, 13, 5))
        m_RequireCommand = petLevel * 10 + 185;

    // 13. Harmony reductions.
    m_HarmonyStrengthReduce = 0;
    m_HarmonyDexterityReduce = 0;
    m_SocketStrengthReduce = 0;
    m_SocketDexterityReduce = 0;
    if (gJewelOfHarmonySystem.HasHarmonyOption(*this))
    {
        int kind = m_Harmony >> 4;
        int level = m_Harmony & 0x0F;
        if (!socketItem && m_Socket[3] != 255 && m_Socket[4] != 255)
        {
            kind = m_Socket[3];
            level = m_Socket[4];
        }
        if (lv >= level && level < 16)
        {
            const bool weapon = category <= 4 && !Is(code, 4, 7) && !Is(code, 4, 15);
            if (weapon && (kind == 3 || kind == 4))
            {
                const int value = gJewelOfHarmonySystem.GetHarmonyOptionValue(HARMONY_GROUP_WEAPON, kind, level);
                (kind == 3 ? m_HarmonyStrengthReduce : m_HarmonyDexterityReduce) = value;
            }
            else if (category == 5 && (kind == 2 || kind == 3))
            {
                const int value = gJewelOfHarmonySystem.GetHarmonyOptionValue(HARMONY_GROUP_STAFF, kind, level);
                (kind == 2 ? m_HarmonyStrengthReduce : m_HarmonyDexterityReduce) = value;
            }
        }
    }

    // 14. Required level.
    const int R = attr.RequireLevel;
    int requireLevel;
    if (Is(code, 13, 4))
        requireLevel = petLevel * 2 + 218;
    else if (Is(code, 12, 268))
        requireLevel = 280;
    else if (Is(code, 13, 30))
        requireLevel = lv * 4 + 180;
    else if (Is(code, 12, 266) || Is(code, 13, 268))
        requireLevel = 400;
    else if (R == 0)
        requireLevel = 0;
    else if (In(code, 12, 3, 6) || Is(code, 12, 42))
        requireLevel = R + 5 * lv;
    else if (category < 12 || In(code, 12, 7, 24) || In(code, 12, 36, 40) || Is(code, 12, 43) || Is(code, 12, 50) ||
             Is(code, 12, 267) || Is(code, 12, 270) || In(code, 12, 280, 282))
        requireLevel = R;
    else
        requireLevel = R + 4 * lv; // 12,262-265, 12,284-287 and every other code from category 12 up
    if (Is(code, 13, 10))
        requireLevel = L < 3 ? 20 : 50;
    if ((x & 0x3F) != 0 && requireLevel > 0 &&
        !(In(code, 12, 36, 40) || Is(code, 12, 43) || Is(code, 12, 50) || In(code, 12, 266, 268) ||
          Is(code, 12, 270) || In(code, 12, 280, 282)))
        requireLevel += 20;
    m_RequireLevel = std::min(requireLevel, 400);

    // 15-21. Damage, powers, blocking and defence.
    const int S = m_SetOption != 0 ? L + 30 : L;
    const bool setPath = m_SetOption != 0 && !socketItem;
    const bool excellentPath = (x & 0x3F) != 0;
    const bool socketBonusApplies = HasSocketByteBonus(code, sockets);
    const int F = Is(code, 2, 6) ? 15 : Is(code, 5, 7) ? 25 : Is(code, 4, 6) ? 30 : 0;
    const bool socketExcepted = IsAny(code, {ItemCode(0, 51), ItemCode(2, 25), ItemCode(3, 27), ItemCode(4, 30),
                                             ItemCode(5, 49), ItemCode(5, 50)});
    const int levelAdd = 3 * lv + Tri(lv);
    auto excellentIncrement = [&](int v) { return F != 0 ? F : (L != 0 ? Div(v * 25, L) + 5 : 0); };

    if (m_DamageMax > 0)
    {
        const int dmin0 = attr.DamageMin;
        if (setPath)
            m_DamageMax += 10 + Div(dmin0 * 25, L) + S / 40;
        else if (excellentPath)
            m_DamageMax += excellentIncrement(dmin0);
        if (socketBonusApplies && !socketExcepted)
            m_DamageMax += excellentIncrement(dmin0);
        m_DamageMax += levelAdd;
    }
    if (m_DamageMin > 0)
    {
        if (setPath)
            m_DamageMin += 10 + Div(m_DamageMin * 25, L) + S / 40;
        else if (excellentPath)
            m_DamageMin += excellentIncrement(m_DamageMin);
        if (socketBonusApplies)
            m_DamageMin += excellentIncrement(m_DamageMin);
        m_DamageMin += levelAdd;
    }
    auto power = [&](int32_t& value) {
        if (value <= 0)
            return;
        if (setPath)
            value += 7 + Div(value * 25, L) + S / 60;
        else if (excellentPath)
            value += excellentIncrement(value);
        if (socketBonusApplies && !socketExcepted)
            value += excellentIncrement(value);
        value += levelAdd;
    };
    power(m_MagicPower);
    power(m_CursePower);

    if (attr.SuccessfulBlocking != 0)
    {
        int v = m_BlockingRate;
        if (m_SetOption != 0)
            v += Div(v * 25, L) + 10 + S / 40;
        else if (excellentPath && L != 0)
            v += Div(v * 25, L) + 5;
        if (socketBonusApplies && L != 0)
            v += Div(v * 25, L) + 5;
        v += levelAdd;
        m_BlockingRate = static_cast<uint8_t>(v);
    }

    if (m_Defense > 0)
    {
        int v = m_Defense;
        auto socketDefense = [&]() {
            if (socketBonusApplies && L != 0)
                v += Div(v * 12, L) + L / 5 + 4;
        };
        if (category == 6)
        {
            v += lv;
            if (setPath)
                v += 2 + Div(v * 20, S);
        }
        else
        {
            if (setPath)
            {
                const int t = v + Div(v * 12, L) + L / 5 + 4;
                v = t + 2 + Div(t * 3, S) + S / 30;
                socketDefense();
            }
            else if (excellentPath && L != 0)
                v += Div(v * 12, L) + L / 5 + 4;
            else
                socketDefense();

            if (In(code, 12, 36, 40) || In(code, 12, 280, 282))
                v += 4 * lv + (lv > 9 ? lv - 9 : 0);
            else if (In(code, 12, 3, 6) || Is(code, 13, 4) || Is(code, 13, 30))
                v += 2 * lv;
            else
                v += 3 * lv;
            v += Tri(lv);
        }
        m_Defense = v;
    }
    const int wingLevelTail = lv > 9 ? lv - 6 : 0;
    if (Is(code, 13, 30))
        m_Defense = 2 * lv + 15 + Tri(lv);
    else if (Is(code, 12, 49))
        m_Defense += 2 * lv + 10 + Tri(lv);
    else if (Is(code, 12, 262) || Is(code, 12, 284))
        m_Defense = 3 * lv + 27 + wingLevelTail;
    else if (Is(code, 12, 263) || Is(code, 12, 285))
        m_Defense = 3 * lv + 46 + wingLevelTail;
    else if (IsAny(code, {ItemCode(12, 264), ItemCode(12, 265), ItemCode(12, 286), ItemCode(12, 287)}))
        m_Defense = 3 * lv + 37 + wingLevelTail;
    else if (Is(code, 12, 268) || Is(code, 12, 43))
        m_Defense += 4 * lv + (lv > 9 ? lv - 9 : 0);
    else if (Is(code, 12, 41))
        m_Defense += 3 * lv + Tri(lv);
    else if (Is(code, 12, 42))
        m_Defense += 2 * lv + Tri(lv);

    if (m_MagicDefense > 0)
        m_MagicDefense += levelAdd;

    // 22.
    m_Level = static_cast<int16_t>(lv & 15);

    // 23. Special options.
    m_SpecialOptionCount = 0;
    std::fill(std::begin(m_SpecialOption), std::end(m_SpecialOption), 0);
    m_SkillFlag = 0;
    m_LuckFlag = 0;
    m_OptionLevel = 0;
    m_Skill66 = 0;
    if (skillFlag != 0 && attr.SkillIndex != 0)
    {
        m_SkillFlag = 1;
        if (attr.SkillIndex == 66)
            m_Skill66 = 1;
        else
            m_SpecialOption[0] = attr.SkillIndex;
    }
    if (Is(code, 13, 3) || Is(code, 13, 4) || Is(code, 13, 37))
    {
        m_SkillFlag = 1;
        m_SpecialOption[0] = Is(code, 13, 3) ? 49 : Is(code, 13, 4) ? 62 : 76;
    }
    m_SpecialOptionCount = 1;

    if (luckFlag != 0 && (category <= 11 || In(code, 12, 0, 6) || In(code, 12, 36, 43) || In(code, 12, 49, 50) ||
                          In(code, 12, 262, 270) || In(code, 12, 279, 287) || Is(code, 13, 30)))
    {
        m_LuckFlag = 1;
        m_SpecialOption[1] = 84;
    }
    if (In(code, 12, 200, 220))
        m_SpecialOption[1] = 107;
    m_SpecialOptionCount = 2;

    BuildOptionSlot(*this, attr, code, optionLevel & 0xFF);
    BuildExcellentOptions(*this, code, x);
    BuildSocketAndWingOptions(*this, attr, code);
    BuildSetOption(*this, attr, h);

    // 24. Slot and prices.
    m_Slot = static_cast<uint8_t>(attr.Slot);
    ComputePrice();

    // 25-27. Wear.
    if (IsPentagramRange(code))
        m_DurabilityPenalty = 0.0f;
    if (!Is(code, 4, 7) && !Is(code, 4, 15))
    {
        m_DamageMinOrigin = m_DamageMin;
        m_DefenseOrigin = m_Defense;
        const float penalty = m_DurabilityPenalty;
        m_DamageMin -= static_cast<int32_t>(static_cast<float>(m_DamageMin) * penalty);
        m_DamageMax -= static_cast<int32_t>(static_cast<float>(m_DamageMax) * penalty);
        m_Defense -= static_cast<int32_t>(static_cast<float>(m_Defense) * penalty);
        m_BlockingRate = static_cast<uint8_t>(m_BlockingRate -
                                              static_cast<int32_t>(static_cast<float>(m_BlockingRate) * penalty));
        if (m_Durability < 1.0f)
            m_AttackSpeed = 0;
    }
    if (m_Durability == 0.0f)
        std::fill(std::begin(m_Resistance), std::end(m_Resistance), 0);
}

int CalcItemDurability(int code, int level, int excellent, int setOption, const uint8_t* sockets)
{
    if (!IsValidItemCode(code))
        return 0;
    if (IsAny(code, {ItemCode(12, 144), ItemCode(12, 145), ItemCode(12, 148), ItemCode(13, 145), ItemCode(14, 29),
                     ItemCode(14, 88), ItemCode(14, 89), ItemCode(14, 90), ItemCode(14, 100), ItemCode(14, 101),
                     ItemCode(14, 110)}))
        return 1;
    if (Is(code, 14, 21) && level == 3)
        level = 0;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    if (IsPentagramRange(code))
        return attr.Durability;
    if ((Is(code, 13, 144) || Is(code, 13, 146)) && attr.Durability == 0)
        return 1;
    if (IsAny(code, {ItemCode(14, 215), ItemCode(14, 277), ItemCode(14, 278), ItemCode(14, 362), ItemCode(14, 390)}))
        return 1;

    static constexpr int kHighLevelAdd[6] = {17, 21, 26, 32, 39, 47}; // levels 10-15
    int d = attr.Durability;
    if (level <= 4)
        d += level;
    else if (level <= 9 || level > 15)
        d += 2 * level - 4;
    else
        d += kHighLevelAdd[level - 10];

    if (IsAny(code, {ItemCode(0, 19), ItemCode(2, 13), ItemCode(4, 18), ItemCode(5, 10), ItemCode(5, 36)}))
        return std::min(d, 255);
    if (Is(code, 13, 51))
        d = 1;
    if (attr.Type == ITEM_TYPE_8 || attr.Type == ITEM_TYPE_SOCKET || GetItemWingGrade(code) != WING_GRADE_NONE)
        return std::min(d, 255);
    if (setOption != 0)
        d += 20;
    else if (excellent != 0)
        d += 15;
    if (excellent == 0 && HasSocketByteBonus(code, sockets))
        d += 15;
    return std::min(d, 255);
}

int CItem::GetWeaponKind() const
{
    if (m_Code < 0)
        return -1;
    const int code = m_Code;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    switch (ItemCategory(code))
    {
    case 0:
        if (IsAny(code, {ItemCode(0, 32), ItemCode(0, 33), ItemCode(0, 34), ItemCode(0, 35), ItemCode(0, 46),
                         ItemCode(0, 52), ItemCode(0, 53), ItemCode(0, 56)}))
            return 12;
        return m_TwoHand ? 0 : 1;
    case 2:
        if (Is(code, 2, 5))
            return 0;
        if (Is(code, 2, 6))
            return -1;
        return attr.SkillIndex == 66 ? 11 : 2;
    case 3:
        return 3;
    case 4:
        return attr.KindB == 8 ? 7 : attr.KindB == 9 ? 8 : attr.KindB == 75 ? 13 : -1;
    case 5:
    {
        int classSum = 0;
        for (int c = 1; c <= 7; ++c)
        {
            if (m_ClassPermission[c] != 0)
                classSum += c;
        }
        if (classSum != 5)
            return m_TwoHand ? 5 : 4;
        if (Is(code, 5, 0))
            return attr.Slot == 0 ? 9 : attr.Slot == 1 ? 10 : -1;
        return -1;
    }
    case 6:
        return 6;
    default:
        return -1;
    }
}
