// Window close by interface type, riding and taking off a bag pet, the charm groups and the pet info window:
// the answers byte for byte and the state each leaves behind.
#include "tests/world/protocol/ground_items_fixture.h"
#include "world/combat/dark_spirit.h"
#include "world/data/user_data.h"
#include "world/handlers/client/pet_window_requests.h"

using namespace groundtest;

namespace
{
constexpr int kHorse = ItemCode(13, 4);
constexpr int kDinorant = ItemCode(13, 3);
constexpr int kUnicorn = ItemCode(13, 2);
constexpr int kRaven = ItemCode(13, 5);
constexpr int kCharmA = ItemCode(13, 130);
constexpr int kCharmB = ItemCode(13, 131);

constexpr const char* kPetItems = R"(<?xml version="1.0" encoding="utf-8"?>
<ItemList>
  <Section Index="13">
    <Item Index="2" Width="1" Height="1" Serial="1" Drop="1" Name="Unicorn" Durability="255" Dump="1"
      DarkWizard="1" DarkKnight="1" FairyElf="1" MagicGladiator="1" DarkLord="1" Summoner="1" RageFighter="1" GrowLancer="1"/>
    <Item Index="3" Width="1" Height="1" Serial="1" Drop="1" Name="Dinorant" Durability="255" Dump="1"
      DarkWizard="1" DarkKnight="1" FairyElf="1" MagicGladiator="1" DarkLord="1" Summoner="1" RageFighter="1" GrowLancer="1"/>
    <Item Index="4" Width="1" Height="1" Serial="1" Drop="1" Name="Horse" Durability="255" Dump="1"
      DarkWizard="1" DarkKnight="1" FairyElf="1" MagicGladiator="1" DarkLord="1" Summoner="1" RageFighter="1" GrowLancer="1"/>
    <Item Index="5" Width="1" Height="1" Serial="1" Drop="1" Name="Raven" Durability="255" Dump="1"/>
    <Item Index="130" Width="1" Height="1" Serial="1" Drop="1" Name="Charm A" Durability="255" Dump="1"/>
    <Item Index="131" Width="1" Height="1" Serial="1" Drop="1" Name="Charm B" Durability="255" Dump="1"/>
  </Section>
</ItemList>
)";

class PetWindowRequestsTest : public GroundItemsTest
{
protected:
    static constexpr int kBag = INVENTORY_BAG_START;

    void SetUp() override
    {
        GroundItemsTest::SetUp();
        ASSERT_EQ(1, OpenItemScript(dir_.Write("Items/PetItems.xml", kPetItems)));
    }

    Bytes PetCommand(int position, uint8_t command)
    {
        const Bytes request = {0xC1, 6, 0xBF, 0x20, static_cast<uint8_t>(position), command};
        sent_.clear();
        CGInvenPetRecv(request.data(), static_cast<int>(request.size()), kUser);
        const std::vector<Bytes> answers = SentTo(kUser, 0xBF, 0x20);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }
    static Bytes State(int position, uint8_t state) { return {0xC1, 0x06, 0xBF, 0x20, static_cast<uint8_t>(position), state}; }

    void CloseWindow()
    {
        const Bytes request = {0xC1, 3, 0x31};
        sent_.clear();
        CGWindowCloseRecv(request.data(), static_cast<int>(request.size()), kUser);
    }
};

// Each window type: what the close leaves of the interface word.
TEST_F(PetWindowRequestsTest, AWindowCloseClearsTheInterfaceByItsType)
{
    struct Case
    {
        const char* name;
        uint32_t type;
        uint32_t state;
        bool inUseAfter;
        uint32_t stateAfter;
    };
    const Case cases[] = {
        {"an NPC shop", 3, 0, false, 0},
        {"an NPC shop in its sub-state: only the sub-state goes", 3, 1, true, 0},
        {"the chaos box stays open", 7, 0, true, 0},
        {"the roaming NPC's talk", 10, 0, false, 0},
        {"any other window", 20, 2, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        User().m_IfState.use = 1;
        User().m_IfState.type = c.type;
        User().m_IfState.state = c.state;
        User().TargetNpcNumber = kViewer;
        CloseWindow();
        EXPECT_EQ(User().m_IfState.use != 0, c.inUseAfter);
        EXPECT_EQ(User().m_IfState.state, c.stateAfter);
        if (!c.inUseAfter)
        {
            EXPECT_EQ(User().m_IfState.type, 0u);
        }
    }
}

TEST_F(PetWindowRequestsTest, ThePetTrainersCloseRepairsTheRaven)
{
    Carry(Make(kRaven), kBag);
    User().pInventory[kBag].m_Durability = 40.0f;
    User().DarkSpiritSlot = kBag;
    User().m_IfState.use = 1;
    User().m_IfState.type = 13;
    CloseWindow();
    EXPECT_EQ(User().pInventory[kBag].m_Durability, 255.0f);
    EXPECT_EQ(SentTo(kUser, 0x2A), std::vector<Bytes>({{0xC1, 0x06, 0x2A, kBag, 255, 0}}));
    EXPECT_EQ(Notices(kUser), std::vector<std::string>({"[Trainer] Life Repair, unequip and re-equip DarkRaven."}));
    EXPECT_EQ(User().m_IfState.use, 0u);
}

// The repair the trainer runs is the raven record's own: the raven keeps its cell, only its life comes back.
TEST_F(PetWindowRequestsTest, TheRavenRepairKeepsTheRavenInItsCell)
{
    CDarkSpirit* spirit = gObjDarkSpirit(kUser);
    ASSERT_NE(spirit, nullptr);
    User().DarkSpiritSlot = kBag;
    EXPECT_FALSE(spirit->RepairRaven(kUser)) << "no raven in the raven position";
    Carry(Make(kRaven), kBag);
    User().pInventory[kBag].m_Durability = 0.0f;
    sent_.clear();
    EXPECT_TRUE(spirit->RepairRaven(kUser));
    EXPECT_EQ(User().pInventory[kBag].m_Durability, 255.0f);
    EXPECT_EQ(User().pInventoryMap[kBag - INVENTORY_BAG_START], GRID_TAKEN);
    EXPECT_EQ(SentTo(kUser, 0x2A), std::vector<Bytes>({{0xC1, 0x06, 0x2A, kBag, 255, 0}}));
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(PetWindowRequestsTest, OnePetIsRiddenAtATime)
{
    Carry(Make(kDinorant, 0, 0x901), kBag);
    Carry(Make(kUnicorn, 0, 0x902), kBag + 1);
    EXPECT_EQ(PetCommand(kBag, 254), State(kBag, 254));
    EXPECT_EQ(User().RidePetSlot, kBag);
    EXPECT_EQ(User().pInventory[kBag].m_PetInUse, 1);

    EXPECT_EQ(PetCommand(kBag + 1, 254), State(kBag + 1, 0)) << "only the ridden position is served";
    EXPECT_EQ(User().pInventory[kBag + 1].m_PetInUse, 0);

    EXPECT_EQ(PetCommand(kBag, 255), State(kBag, 255));
    EXPECT_EQ(User().pInventory[kBag].m_PetInUse, 0);
    EXPECT_EQ(User().pInventory[kBag].m_PetActive, 0);
    EXPECT_EQ(User().RidePetBuffCode, -1);
}

TEST_F(PetWindowRequestsTest, OneCharmOfAGroupIsActive)
{
    Carry(Make(kCharmA, 0, 0x903), kBag);
    Carry(Make(kCharmB, 0, 0x904), kBag + 1);
    EXPECT_EQ(PetCommand(kBag, 254), State(kBag, 254));
    EXPECT_EQ(User().pInventory[kBag].m_Durability, 254.0f);
    EXPECT_EQ(User().lpUserData->BagBuffItemPos[1], kBag);

    // The group's other charm is refused with a notice while the first is active.
    EXPECT_EQ(PetCommand(kBag + 1, 254), State(kBag + 1, 0));
    EXPECT_EQ(User().pInventory[kBag + 1].m_Durability, 255.0f);
    EXPECT_EQ(Notices(kUser).size(), 1u);

    EXPECT_EQ(PetCommand(kBag, 255), State(kBag, 255));
    EXPECT_EQ(User().pInventory[kBag].m_Durability, 255.0f);
}

TEST_F(PetWindowRequestsTest, ThePetInfoWindowShowsLevelExperienceAndLife)
{
    CItem horse = Make(kHorse);
    horse.SetPetLevelExp(3, GetPetLevelExp(3) + 1234);
    horse.m_Durability = 200.0f;
    Carry(horse, kBag);
    const Bytes request = {0xC1, 6, 0xA9, 1, 0, kBag};
    sent_.clear();
    CGPetItemInfoRecv(request.data(), static_cast<int>(request.size()), kUser);
    EXPECT_EQ(SentTo(kUser, 0xA9),
              std::vector<Bytes>({{0xC1, 0x10, 0xA9, 1, 0, kBag, 3, 0, 0xD2, 0x04, 0, 0, 200, 0, 0, 0}}));

    // A warehouse position while the warehouse is closed answers nothing.
    const Bytes warehouse = {0xC1, 6, 0xA9, 1, 1, 0};
    sent_.clear();
    CGPetItemInfoRecv(warehouse.data(), static_cast<int>(warehouse.size()), kUser);
    EXPECT_TRUE(SentTo(kUser, 0xA9).empty());
    EXPECT_EQ(LoggedCount("RequestPetItem Invalid WareHouse nPos 0"), 1);
}
} // namespace
