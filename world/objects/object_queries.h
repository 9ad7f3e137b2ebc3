#pragma once
// Small questions about objects that many subsystems ask: users by name, distances, row blocks of the bag
// and the warehouse, guild founding, elemental resistance and whether an object may be hit now. They change
// nothing but the random numbers of the resistance roll.

struct OBJECT_DATA;

// The playing user with exactly that name (case counts), -1 when none.
int gObjFindUserIndexByName(const char* name);
// 1 when the object is a playing user with exactly that name; an index outside the table is logged.
int gObjNameMatches(const char* name, int index);
// distance in whole cells: the square root of dx * dx + dy * dy in single precision, cut toward zero
int gObjCalDistance(const OBJECT_DATA* a, const OBJECT_DATA* b);
// the same between the two objects' target cells
int gObjCalcDistance(const OBJECT_DATA* a, const OBJECT_DATA* b);
// 1 when the cell is a bag cell (column 0-7, row 0-27) below its row block's end and the limit.
int CheckInventoryExtendedRow(int column, int row, int limit);
// 1 fits, 0 does not fit, -1 the row lies in an expansion band the user has not opened.
int gObjCheckInventoryRowSpan(int index, int row, int height);
// 1 when the rows lie in one opened 15-row block of the warehouse, else 0.
int gObjCheckWarehouseRowSpan(int index, int row, int height);
// 1 when level, resets and grand resets reach the guild settings' founding requirements.
int gObjCanCreateGuild(const OBJECT_DATA* lpObj);
// 1 when the object resists an effect of the element (a resistance of 255 always does).
int gObjRollResistance(OBJECT_DATA* lpObj, int element);
// 1 when the object may be hit now.
int gObjIsAttackableTarget(OBJECT_DATA* lpObj);
