#pragma once
// A personal shop price in jewels of bless, soul and chaos: the buyer pays with single jewels and bundles of 10,
// 20 and 30, the seller receives the price less a commission as new jewel items.

// Kinds in the order every table here keeps them.
enum PShopJewelKind : int
{
    PSHOP_JEWEL_BLESS = 0,
    PSHOP_JEWEL_SOUL = 1,
    PSHOP_JEWEL_CHAOS = 2,
    PSHOP_JEWEL_KINDS = 3,
};

// A buyer's holdings in the bag: singles, and bundles by level (0: 10 jewels, 1: 20, 2: 30).
struct PShopJewelCounts
{
    int Singles[PSHOP_JEWEL_KINDS] = {};
    int Bundles[PSHOP_JEWEL_KINDS][3] = {};
};

// What a payment takes, per kind.
struct PShopJewelPlan
{
    int Singles[PSHOP_JEWEL_KINDS] = {};
    int Bundles10[PSHOP_JEWEL_KINDS] = {};
    int Bundles20[PSHOP_JEWEL_KINDS] = {};
    int Bundles30[PSHOP_JEWEL_KINDS] = {};
};

using PShopJewelPrices = int[PSHOP_JEWEL_KINDS];

// Jewels of a kind the holdings are worth: singles plus 10, 20 and 30 a bundle.
inline int PShopJewelWorth(const PShopJewelCounts& counts, int kind)
{
    return counts.Singles[kind] + 10 * counts.Bundles[kind][0] + 20 * counts.Bundles[kind][1] +
           30 * counts.Bundles[kind][2];
}

// min(price x 0.03 rounded, 50)
int PShopJewelCommission(int price);

// 1, or 0 for an index outside the user range.
int PShopCountJewels(int index, PShopJewelCounts& counts);
// 0 (plan written; also when either user is not playing, then without a plan), or 14, 15, 16 for the kind the
// buyer cannot pay.
int PShopPlanJewelPayment(int buyer, int seller, const PShopJewelPrices& prices, const PShopJewelCounts& holdings,
                          PShopJewelPlan& plan);
// 1 room enough, 100 not enough room, 0 for a bad index or a user not playing.
int PShopCheckSellerJewelRoom(int buyer, int seller, int blessPrice, int soulPrice, int chaosPrice);
// Takes the planned jewels from the buyer and asks for the seller's jewel items; 0.
int PShopTransferJewels(int buyer, int seller, const PShopJewelPrices& prices, const PShopJewelPlan& plan);
