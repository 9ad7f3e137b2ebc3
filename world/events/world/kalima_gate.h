#pragma once
// The Kalima gates that users summon to enter the Kalima maps.

class CKalimaGate
{
public:
    // The gate object and its enter count of the user's Kalima gate; false when he has none.
    static bool GetKalimaGateInfo(int userIndex, int& gateIndex, int& enterCount);
    // Removes the user's Kalima gate; 1 when there was one.
    static int DeleteKalimaGate(int userIndex);
    // Summons the user's Kalima gate of that level at the cell; 1 on success.
    static int CreateKalimaGate(int userIndex, int level, int x, int y);
    // The user's Kalima level by his level, -1 .. 6.
    static int GetKalimaGateLevel(int userIndex);
};
