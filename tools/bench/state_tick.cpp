// The time of the world server's state tick (the state pass with the viewport's removal and addition scans
// and their frames) with the walk step's load, without the network: N players on the start town's safe zone,
// each a step a second east, then back, half of them a step out of time with the others. It gives the calling
// thread's own CPU time (cpu_*: what a busy machine changes little), the wall time (wall_*: the world lock's
// hold) and the CPU time of every thread, the pass workers' too (all_cpu_avg_ms). --slices 1 runs the pass on
// the calling thread alone.
//   build/bin/bench_state_tick [--players N] [--passes P] [--slices S]
#include "world/base/config_read.h"
#include "world/base/pass_workers.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kMonsterSlots = 100;
constexpr int kTown[4] = {110, 96, 171, 157}; // the start town's safe zone: left, top, right, bottom
constexpr int kWarmUp = 5;                    // the first passes fill the lists from empty

double Ms(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (const double m : v)
        sum += m;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Map 0 with every cell open.
bool LoadOpenMap()
{
    std::string bytes(MAP_TERRAIN_HEADER + MAP_GRID_CELLS, '\0');
    bytes[1] = static_cast<char>(255);
    bytes[2] = static_cast<char>(255);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_state_tick_" + std::to_string(::getpid()) + ".att");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    MapC[0].SetMapNumber(0);
    const bool loaded = MapC[0].LoadTerrain(path.string().c_str()) == 1;
    std::filesystem::remove(path);
    return loaded;
}
} // namespace

int main(int argc, char** argv)
{
    int players = 5000;
    int passes = 30;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string a = argv[i];
        if (a == "--players")
            players = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--passes")
            passes = std::max(kWarmUp + 1, std::atoi(argv[i + 1]));
        else if (a == "--slices")
            pass_workers::SetSlicesForTest(std::max(1, std::atoi(argv[i + 1])));
    }
    gConfigread.MonsterCount = kMonsterSlots;
    gConfigread.SummonMonsterCount = 0;
    gConfigread.PlayerCount = players;
    gConfigread.FirstUserIndex = kMonsterSlots;
    gConfigread.TotalObjectCount = kMonsterSlots + players;
    gObjBuildViewFrustumTemplate();
    gObjAllocateTable();
    if (gObj == nullptr || !LoadOpenMap())
    {
        std::fprintf(stderr, "bench_state_tick: no object table or map\n");
        return 1;
    }
    std::mt19937 rng(5);
    const auto rand = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int i = kMonsterSlots; i < ObjectTableCount(); ++i)
    {
        gObjResetRecord(i);
        OBJECT_DATA& o = gObj[i];
        o.m_Index = i;
        o.Connected = PLAYER_PLAYING;
        o.STATE = OBJ_STATE_PRESENT;
        o.Live = 1;
        o.Type = OBJ_USER;
        o.MaxLife = o.Life = 100;
        const std::string name = "bn" + std::to_string(i);
        std::memcpy(o.Name, name.c_str(), name.size());
        o.MapNumber = 0;
        o.X = o.TX = static_cast<int16_t>(rand(kTown[0], kTown[2]));
        o.Y = o.TY = static_cast<int16_t>(rand(kTown[1], kTown[3]));
        gObjSetViewFrustum(o.X, o.Y, i);
    }
    std::vector<double> ms;
    std::vector<double> wall;
    std::vector<double> all;
    for (int pass = 0; pass < passes; ++pass)
    {
        const double t0 = Ms(CLOCK_THREAD_CPUTIME_ID);
        const double w0 = Ms(CLOCK_MONOTONIC);
        const double p0 = Ms(CLOCK_PROCESS_CPUTIME_ID);
        gObjStateTimerPass();
        ms.push_back(Ms(CLOCK_THREAD_CPUTIME_ID) - t0);
        wall.push_back(Ms(CLOCK_MONOTONIC) - w0);
        all.push_back(Ms(CLOCK_PROCESS_CPUTIME_ID) - p0);
        for (int i = kMonsterSlots; i < ObjectTableCount(); ++i)
        {
            OBJECT_DATA& o = gObj[i];
            o.X += (pass + i * 7 / 13) % 2 == 0 ? 1 : -1;
            gObjSetViewFrustum(o.X, o.Y, i);
        }
    }
    const auto steady = [](const std::vector<double>& v) { return std::vector<double>(v.begin() + kWarmUp, v.end()); };
    const std::vector<double> cpu = steady(ms);
    const std::vector<double> held = steady(wall);
    std::printf("RESULT state-tick players=%d passes=%zu cpu_avg_ms=%.2f cpu_max_ms=%.2f first_ms=%.2f wall_avg_ms=%.2f "
                "wall_max_ms=%.2f all_cpu_avg_ms=%.2f slices=%d\n",
                players, cpu.size(), Mean(cpu), *std::max_element(cpu.begin(), cpu.end()), ms.front(), Mean(held),
                *std::max_element(held.begin(), held.end()), Mean(steady(all)), pass_workers::Slices());
    return 0;
}
