#include "world/wire/item_encoding.h"

#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/socket_option.h"

#include <cstring>

namespace
{
uint8_t SkillLevelByte(int skill, int level, int luck, int option)
{
    return static_cast<uint8_t>((skill ? 0x80 : 0) | ((level & 0x0F) << 3) | (luck ? 0x04 : 0) | (option & 0x03));
}

uint8_t CodeBitByte(int code, int option, int excellent)
{
    return static_cast<uint8_t>(((code & 0x100) ? 0x80 : 0) | (option >= 4 ? 0x40 : 0) | (excellent & 0x3F));
}

uint8_t CategoryByte(int code, int option380, int period)
{
    const int category = (code >> 9) & 0x1F;
    return static_cast<uint8_t>(((category & 0x0F) << 4) | ((option380 & 0x80) ? 0x08 : 0) | ((period & 0x03) << 1) |
                                ((category >> 4) & 0x01));
}

uint8_t DurabilityByte(float durability)
{
    return static_cast<uint8_t>(static_cast<int>(durability));
}

// Byte 6 of the client form, byte 10 of the stored form: the harmony byte, or the socket bonus for the
// families that keep one there.
uint8_t HarmonyOrBonus(const CItem& item, bool companionZero)
{
    const int code = item.m_Code;
    uint8_t value = item.m_Harmony;
    if (gItemSocketOptionSystem.IsSocketItem(item))
        value = item.m_SocketBonus;
    const int index = ItemIndex(code);
    if ((ItemCategory(code) == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310))
        value = item.m_SocketBonus;
    else if (gMomentErrtelCode.Ask(code))
        value = item.m_SocketBonus;
    if (IsValidItemCode(code) && ItemAttribute[code].KindA == 12)
    {
        const int kindB = ItemAttribute[code].KindB;
        if (kindB >= 63 && kindB <= 66)
            value = item.m_SocketBonus;
        else if (kindB == 0 && companionZero)
            value = 0;
    }
    return value;
}

void DecodeCommon(const uint8_t* skillLevel, uint8_t codeLow, uint8_t codeBits, uint8_t categoryBits, DecodedItem& d)
{
    d.code = codeLow + ((codeBits & 0x80) ? 256 : 0) + 512 * ((categoryBits >> 4) & 0x0F) +
             ((categoryBits & 0x01) ? 8192 : 0);
    d.level = (*skillLevel >> 3) & 0x0F;
    d.skill = (*skillLevel >> 7) & 0x01;
    d.luck = (*skillLevel >> 2) & 0x01;
    d.option = (*skillLevel & 0x03) + ((codeBits & 0x40) ? 4 : 0);
    d.excellent = codeBits & 0x3F;
    d.option380 = (categoryBits & 0x08) ? 128 : 0;
    d.period = static_cast<uint8_t>((categoryBits >> 1) & 0x03);
}
}

void ItemInfoEncode(uint8_t* out, const CItem& item)
{
    std::memset(out, 0, CLIENT_ITEM_INFO_SIZE);
    const int code = item.m_Code;
    out[0] = static_cast<uint8_t>(code & 0xFF);
    out[1] = SkillLevelByte(item.m_SkillFlag, item.m_Level, item.m_LuckFlag, item.m_OptionLevel);
    out[2] = DurabilityByte(item.m_Durability);
    out[3] = CodeBitByte(code, item.m_OptionLevel, item.m_Excellent);
    out[4] = item.m_SetOption;
    out[5] = CategoryByte(code, item.m_Option380, item.m_Period);
    out[6] = HarmonyOrBonus(item, true);
    std::memcpy(out + 7, item.m_Socket, MAX_SOCKET_SLOT);
}

void ItemInfoEncodeRaw(uint8_t* out, int code, int skill, int luck, int option, int level, int durability,
                       int excellent, int setOption, int harmony, int option380, const uint8_t* sockets,
                       uint8_t socketBonus)
{
    std::memset(out, 0, CLIENT_ITEM_INFO_SIZE);
    out[0] = static_cast<uint8_t>(code & 0xFF);
    out[1] = SkillLevelByte(skill, level, luck, option);
    out[2] = static_cast<uint8_t>(durability);
    out[3] = CodeBitByte(code, option, excellent);
    out[4] = static_cast<uint8_t>(setOption);
    out[5] = CategoryByte(code, option380, 0);
    out[6] = sockets != nullptr ? socketBonus : static_cast<uint8_t>(harmony);
    if (sockets != nullptr)
        std::memcpy(out + 7, sockets, MAX_SOCKET_SLOT);
    else
        std::memset(out + 7, 0xFF, MAX_SOCKET_SLOT);
}

void ItemListToDbBytes(uint8_t* out, CItem* items, int count)
{
    for (int i = 0; i < count; ++i)
    {
        uint8_t* record = out + i * STORED_ITEM_RECORD_SIZE;
        CItem& item = items[i];
        // Low-level 13,19 never reaches storage.
        if (item.m_Code < 0 || (item.m_Code == ItemCode(13, 19) && item.m_Level <= 2))
        {
            std::memset(record, 0xFF, STORED_ITEM_RECORD_SIZE);
            continue;
        }
        std::memset(record, 0, STORED_ITEM_RECORD_SIZE);
        if (item.m_Harmony == 255)
            item.m_Harmony = 0;
        const int code = item.m_Code;
        const uint32_t high = static_cast<uint32_t>(item.m_Serial >> 32);
        const uint32_t low = static_cast<uint32_t>(item.m_Serial);
        record[0] = static_cast<uint8_t>(code & 0xFF);
        record[1] = SkillLevelByte(item.m_SkillFlag, item.m_Level, item.m_LuckFlag, item.m_OptionLevel);
        record[2] = DurabilityByte(item.m_Durability);
        for (int b = 0; b < 4; ++b)
        {
            record[3 + b] = static_cast<uint8_t>(high >> (24 - 8 * b));
            record[16 + b] = static_cast<uint8_t>(low >> (24 - 8 * b));
        }
        record[7] = CodeBitByte(code, item.m_OptionLevel, item.m_Excellent);
        record[8] = item.m_SetOption;
        record[9] = CategoryByte(code, item.m_Option380, item.m_Period);
        record[10] = HarmonyOrBonus(item, false);
        std::memcpy(record + 11, item.m_Socket, MAX_SOCKET_SLOT);
        std::memset(record + 20, 0xFF, 12);
    }
}

DecodedItem ItemInfoDecodeAll(const uint8_t* in)
{
    DecodedItem d;
    DecodeCommon(&in[1], in[0], in[3], in[5], d);
    d.durability = in[2];
    d.setOption = in[4];
    d.harmony = in[6];
    std::memcpy(d.sockets, in + 7, MAX_SOCKET_SLOT);
    return d;
}

void ItemInfoDecode(const uint8_t* in, int& code, int& level, int& skill, int& luck, int& option, int& durability)
{
    const DecodedItem d = ItemInfoDecodeAll(in);
    code = d.code;
    level = d.level;
    skill = d.skill;
    luck = d.luck;
    option = d.option;
    durability = d.durability;
}

DecodedItem ItemDbBytesDecode(const uint8_t* in)
{
    DecodedItem d;
    DecodeCommon(&in[1], in[0], in[7], in[9], d);
    d.durability = in[2];
    d.setOption = in[8];
    d.harmony = in[10];
    std::memcpy(d.sockets, in + 11, MAX_SOCKET_SLOT);
    uint32_t high = 0;
    uint32_t low = 0;
    for (int b = 0; b < 4; ++b)
    {
        high = (high << 8) | in[3 + b];
        low = (low << 8) | in[16 + b];
    }
    d.serial = (static_cast<uint64_t>(high) << 32) | low;
    return d;
}
