#pragma once
// The gens faction storage of the extended service: faction records and their ranking.
class GensSystem_EDS
{
public:
    // Builds both faction rankings from the database.
    void MakeGensRanking();
    // Re-reads the month of the last ranking.
    void GetGensRankingMonth();
};
