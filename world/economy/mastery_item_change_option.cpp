#include "world/economy/mastery_item_change_option.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/random.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

CMasteryItemChangeOption g_MasteryItemChangeOption;

namespace
{
constexpr int32_t kRateScale = 1000000;
constexpr int kLastBagPosition = 203;
constexpr uint8_t kSetTypeBits = 0x33;
constexpr uint8_t kSecondSetBit = 8;

uint8_t Byte(const pugi::xml_node& n, const char* name)
{
    return static_cast<uint8_t>(n.attribute(name).as_int());
}

// The running sum of the weights picks the first row above the draw; -1 when none is.
template <typename Row> int Pick(const Row* rows, int count, int32_t x)
{
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
    {
        sum += rows[i].SuccessRate;
        if (sum > x)
            return i;
    }
    return -1;
}
} // namespace

void CMasteryItemChangeOption::LoadMasteryChangeOption(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), parsed.description());
        return;
    }
    setCount_ = 0;
    weaponCount_ = 0;
    const pugi::xml_node root = doc.child("MasteryItemChangeOption");
    if (!root)
        return;
    for (pugi::xml_node n = root.child("MasterySet").child("Option"); n; n = n.next_sibling("Option"))
    {
        if (setCount_ >= kMaxSetRows)
        {
            gLog.MsgBox("[ !! ERROR !! ]  '%s' Max Armor ChangeOption count", path.c_str());
            break;
        }
        set_[setCount_++] = MASTERY_SET_CHANGE{Byte(n, "SetOption"), Byte(n, "Luck"), n.attribute("SuccessRate").as_int()};
    }
    for (pugi::xml_node n = root.child("MasteryWeapon").child("Option"); n; n = n.next_sibling("Option"))
    {
        if (weaponCount_ >= kMaxWeaponRows)
        {
            gLog.MsgBox("[ !! ERROR !! ]  '%s' Max Weapon ChangeOption count", path.c_str());
            break;
        }
        MASTERY_WEAPON_CHANGE row;
        const char* names[6] = {"ExcOpt1", "ExcOpt2", "ExcOpt3", "ExcOpt4", "ExcOpt5", "ExcOpt6"};
        for (int i = 0; i < 6; ++i)
            row.ExcOpt[i] = Byte(n, names[i]);
        row.Luck = Byte(n, "Luck");
        row.SuccessRate = n.attribute("SuccessRate").as_int();
        weapon_[weaponCount_++] = row;
    }
    loaded_ = 1;
}

bool CMasteryItemChangeOption::getMasteryItemChangeOption(int kind, int /*target*/, uint8_t setByte,
                                                          MASTERY_CHANGE_RESULT& result)
{
    // The wide generator: the C runtime's 0..32767 scaled up to a million reaches only every 30th weight.
    const int32_t x = static_cast<int32_t>(LargeRandomNext() % kRateScale);
    if (kind == kSetKind)
    {
        const int row = Pick(set_, setCount_, x);
        if (row < 0)
            return true;
        const uint8_t kept = setByte & kSetTypeBits;
        if (set_[row].SetOption == 1)
            result.SetOption = kept | 4;
        else if (set_[row].SetOption == 2)
            result.SetOption = kept | kSecondSetBit;
        else
        {
            gLog.LogAdd("[MasteryItemChangeOption][getMasteryItemChangeOption] error can not find set option ");
            return false;
        }
        result.Luck = set_[row].Luck;
        return true;
    }
    const int row = Pick(weapon_, weaponCount_, x);
    if (row < 0)
    {
        if (weaponCount_ < kMaxWeaponRows)
            return true;
        gLog.LogAdd("[MasteryItemChangeOption][getMasteryItemChangeOption] error can not find ext option ");
        return false;
    }
    for (int i = 0; i < 6; ++i)
        result.Options[i] = weapon_[row].ExcOpt[i];
    return true;
}

bool CMasteryItemChangeOption::MasteryItemOptionChange(int index, int p, int t)
{
    if (!gObjIsUserIndex(index) || p < 0 || p > kLastBagPosition || t < 0 || t > kLastBagPosition)
        return false;
    OBJECT_DATA& o = gObj[index];
    const CItem& change = o.pInventory[p];
    CItem& target = o.pInventory[t];
    if (!change.IsItem() || !target.IsItem() || target.m_Code >= MAX_ITEM_CODE ||
        ItemAttribute[target.m_Code].Loaded == 0)
        return false;
    const int kind = ItemAttribute[target.m_Code].KindA;
    if (kind != kSetKind && kind != kWeaponKind)
        return false;
    if (kind == kSetKind)
    {
        if (target.GetSetTypeBits() == 0)
            return false;
        if (target.m_LuckFlag == 1)
        {
            if ((target.m_SetOption & kSetTypeBits) == 0)
            {
                gLog.LogAdd("[MasteryItemChangeOption] getMasteryItemChangeOption error [%s] [%s]", o.AccountID, o.Name);
                return false;
            }
            if ((target.m_SetOption & kSecondSetBit) != 0)
                return false;
        }
    }
    else if (target.m_LuckFlag == 1)
    {
        int options = 0;
        for (int i = 0; i < 5; ++i)
            options += target.m_Socket[i] != 255 ? 1 : 0;
        for (int bit = 0; bit < 6; ++bit)
            options += (target.m_Excellent >> bit) & 1;
        if (options >= 3)
            return false;
    }
    MASTERY_CHANGE_RESULT result;
    if (!getMasteryItemChangeOption(kind, t, target.m_SetOption, result))
    {
        gLog.LogAdd("[MasteryItemChangeOption] getMasteryItemChangeOption Fail [%s] [%s]", o.AccountID, o.Name);
        return false;
    }
    gLog.LogAdd("[MasteryItemChangeOption] [%s][%s] Use MasteryItem ChangeItem Pos: %d, nType: %d, Sn: %u", o.AccountID,
                o.Name, p, change.m_Code, static_cast<unsigned>(change.m_Serial));
    gLog.LogAdd("[MasteryItemChangeOption] [%s][%s] pos: %d, nType: %d, Sn: %u, Old [%d] [%d] [%d,%d,%d,%d,%d][%d], "
                "New [%d] [%d,%d,%d,%d,%d,%d][%d] ",
                o.AccountID, o.Name, t, target.m_Code, static_cast<unsigned>(target.m_Serial), target.m_SetOption,
                target.m_Excellent, 0, 0, 0, 0, 0, target.m_LuckFlag, result.SetOption, result.Options[0],
                result.Options[1], result.Options[2], result.Options[3], result.Options[4], result.Options[5],
                result.Luck);
    target.m_SetOption = result.SetOption;
    target.m_Excellent = 0;
    for (uint8_t& socket : target.m_Socket)
        socket = 255;
    int nextSocket = 0;
    for (uint8_t option : result.Options)
    {
        if (option <= 5)
            target.m_Excellent |= static_cast<uint8_t>(1u << (5 - option));
        else if (nextSocket < 5)
            target.m_Socket[nextSocket++] = option;
    }
    target.m_LuckFlag = result.Luck;
    return true;
}
