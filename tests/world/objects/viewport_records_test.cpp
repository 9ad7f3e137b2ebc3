// The viewport's create records byte for byte: each field at its place on the wire.
#include "world/data/viewport_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

template <class Record>
Bytes BytesOf(const Record& r)
{
    Bytes out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

template <size_t N>
void Number(uint8_t (&field)[N], uint8_t first)
{
    for (size_t i = 0; i < N; ++i)
        field[i] = static_cast<uint8_t>(first + i);
}
template <size_t N>
void Number(char (&field)[N], char first)
{
    for (size_t i = 0; i < N; ++i)
        field[i] = static_cast<char>(first + i);
}

// The fields the two player records share, each numbered after its place in the normal form.
template <class Record>
void NumberPlayer(Record& r)
{
    r.NumberH = 0x81;
    r.NumberL = 0x02;
    r.X = 3;
    r.Y = 4;
    Number(r.CharSet, 0x10);
    Number(r.Name, 'a');
    r.TX = 5;
    r.TY = 6;
    r.DirAndPkLevel = 7;
    r.Element = 8;
    r.Companion1H = 9;
    r.Companion1L = 10;
    r.Companion1Level = 11;
    r.Companion2H = 12;
    r.Companion2L = 13;
    r.Companion2Level = 14;
    r.PetH = 15;
    r.PetL = 16;
    r.PetFromBag = 17;
    r.LevelH = 18;
    r.LevelL = 19;
    Number(r.MaxLife, 0x40);
    Number(r.Life, 0x50);
    r.Zero = 0;
    r.BattleCoreValue = 0x1234;
    r.BuffCount = 20;
}

// The fields the monster and summon records share.
template <class Record>
void NumberMonster(Record& r)
{
    r.NumberH = 0xC1;
    r.NumberL = 0x02;
    r.ClassH = 0x01;
    r.ClassL = 0x16;
    r.X = 3;
    r.Y = 4;
    r.TX = 5;
    r.TY = 6;
    r.Dir = 0x70;
    r.Element = 8;
    r.LevelH = 9;
    r.LevelL = 10;
    Number(r.MaxLife, 0x40);
    Number(r.Life, 0x50);
    r.BuffCount = 11;
}
} // namespace

TEST(ViewportRecords, APlayerInTheNormalForm)
{
    PMSG_VIEWPORT_PLAYER r;
    NumberPlayer(r);
    const Bytes expected = {0x81, 0x02, 3,    4,    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
                            0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',
                            'i',  'j',  5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,   16,   17,
                            18,   19,   0x40, 0x41, 0x42, 0x43, 0x50, 0x51, 0x52, 0x53, 0,    0x34, 0x12, 20};
    EXPECT_EQ(BytesOf(r), expected);
}

TEST(ViewportRecords, APlayerInAChangedShape)
{
    PMSG_VIEWPORT_PLAYER_SHAPE r;
    NumberPlayer(r);
    r.ShapeH = 0x01;
    r.ShapeL = 0xF4;
    const Bytes expected = {0x81, 0x02, 3,    4,    0x01, 0xF4, 'a',  'b',  'c',  'd',  'e',  'f',  'g',
                            'h',  'i',  'j',  5,    6,    7,    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                            0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 8,    9,
                            10,   11,   12,   13,   14,   15,   16,   17,   18,   19,   0x40, 0x41, 0x42,
                            0x43, 0x50, 0x51, 0x52, 0x53, 0,    0x34, 0x12, 20};
    EXPECT_EQ(BytesOf(r), expected);
}

TEST(ViewportRecords, AMonster)
{
    PMSG_VIEWPORT_MONSTER r;
    NumberMonster(r);
    const Bytes expected = {0xC1, 0x02, 0x01, 0x16, 3,    4,    5,    6,    0x70, 8,   9,
                            10,   0x40, 0x41, 0x42, 0x43, 0x50, 0x51, 0x52, 0x53, 11};
    EXPECT_EQ(BytesOf(r), expected);
}

TEST(ViewportRecords, ASummonedMonsterAndItsOwner)
{
    PMSG_VIEWPORT_SUMMON fresh;
    EXPECT_EQ(fresh.Kind, 2);
    PMSG_VIEWPORT_SUMMON r;
    NumberMonster(r);
    Number(r.OwnerName, 'a');
    Number(r.OwnerCharSet, 0x10);
    r.Kind = 1;
    const Bytes expected = {0xC1, 0x02, 0x01, 0x16, 3,    4,    5,    6,    0x70, 'a',  'b',  'c',  'd',
                            'e',  'f',  'g',  'h',  'i',  'j',  8,    9,    10,   0x40, 0x41, 0x42, 0x43,
                            0x50, 0x51, 0x52, 0x53, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                            0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 1,    11};
    EXPECT_EQ(BytesOf(r), expected);
}

TEST(ViewportRecords, AnItemOnTheGround)
{
    PMSG_VIEWPORT_ITEM r;
    r.NumberH = 0x81;
    r.NumberL = 0x02;
    r.X = 3;
    r.Y = 4;
    Number(r.ItemInfo, 0x10);
    const Bytes expected = {0x81, 0x02, 3,    4,    0x10, 0x11, 0x12, 0x13,
                            0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B};
    EXPECT_EQ(BytesOf(r), expected);
}

TEST(ViewportRecords, AGuildMarkAndAFactionMark)
{
    PMSG_VIEWPORT_GUILD g;
    g.GuildNumber = 0x01020304;
    g.GuildStatus = 5;
    g.GuildType = 6;
    g.UnionRelation = 7;
    g.NumberH = 0x88;
    g.NumberL = 9;
    g.CastleOwnerMember = 10;
    EXPECT_EQ(BytesOf(g), (Bytes{0x04, 0x03, 0x02, 0x01, 5, 6, 7, 0x88, 9, 10, 0, 0}));

    PMSG_VIEWPORT_GENS f;
    f.Influence = 1;
    f.NumberH = 2;
    f.NumberL = 3;
    f.Ranking = 0x04050607;
    f.Grade = 8;
    f.Contribution = 0x0A0B;
    EXPECT_EQ(BytesOf(f), (Bytes{1, 2, 3, 0, 0x07, 0x06, 0x05, 0x04, 8, 0, 0, 0, 0x0B, 0x0A, 0, 0}));
}
