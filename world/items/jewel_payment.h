#pragma once
// Jewels as a price: a buyer's holding of each kind (singles and bundles of 10, 20, 30), the plan of which of
// his items pay a count exactly, the seller's room for what he gets after the 3 % commission, and the payment.
#include <array>
#include <cstdint>
#include <vector>

// Kinds in price order.
enum JewelKind : int
{
    JEWEL_BLESS = 0,
    JEWEL_SOUL = 1,
    JEWEL_CHAOS = 2,
    JEWEL_KINDS = 3,
};

using JewelCounts = std::array<int, JEWEL_KINDS>;

// The inventory positions that pay each kind.
struct JewelPaymentPlan
{
    std::array<std::vector<int>, JEWEL_KINDS> positions;
};

// The single and bundle codes of a kind.
int JewelSingleCode(int kind);
int JewelBundleCode(int kind);
// Jewels an inventory item is worth as a price of that kind: 1 a single, 10/20/30 a bundle of level 0/1/2.
int JewelWorth(int kind, int code, int level);
// 3 % rounded half up, at most 50.
int JewelCommission(int count);

// The buyer's holding of each kind over positions 0-203.
JewelCounts gObjCountJewels(int index);
// 0 with the plan, or 14, 15, 16 when the bless, soul or chaos count cannot be made up exactly.
int gObjPlanJewelPayment(int buyer, const JewelCounts& counts, JewelPaymentPlan& plan);
// true when the seller's bag takes every jewel item he will get for the counts.
bool gObjCheckJewelReceiveRoom(int seller, const JewelCounts& counts);
// Takes the planned items from the buyer and creates the seller's jewel items (bundles of 30, 20, 10, then
// singles) through the storage service.
void gObjPayJewels(int buyer, int seller, const JewelCounts& counts, const JewelPaymentPlan& plan);
// The items (code, level) that make up a count: bundles of 30, 20 and 10 first, then singles.
std::vector<std::pair<int, int>> JewelItemsFor(int kind, int count);
