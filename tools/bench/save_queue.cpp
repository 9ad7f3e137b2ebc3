// The memory the world server's kept saves take while its storage links are away: N players with a record of every
// feature save every kind once per ten minutes of the outage (the periodic save's interval), every tenth pair
// trading, through the world server's own save routines and queues (the players of
// tests/world/links/every_kind_round.h, a hundred user slots carrying them in turn). After each round it prints the
// saves kept, their bytes, the frames refused and the process's resident memory over what it held before the outage.
//   build/bin/bench_save_queue [--players N] [--minutes M]
#include "common/log.h"
#include "platform/console.h"
#include "tests/world/links/every_kind_round.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/links/storage_save_queue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace
{
constexpr int kMinutesARound = 10;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int players = 10000;
    int minutes = 30;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string a = argv[i];
        if (a == "--players")
            players = std::max(2, std::atoi(argv[i + 1]));
        else if (a == "--minutes")
            minutes = std::max(kMinutesARound, std::atoi(argv[i + 1]));
    }
    // Only what says a save was refused or lost is counted; a round logs every item of every player.
    static long refused = 0;
    platform::SetConsoleSink([](COLORREF, std::string_view text) {
        for (const char* lost : {"not kept", "save fail", "malformed", "full ("})
            if (text.find(lost) != std::string_view::npos)
                ++refused;
    });
    gConfigread.MonsterCount = 2;
    gConfigread.SummonMonsterCount = 1;
    gConfigread.PlayerCount = every_kind::kSlots;
    gConfigread.FirstUserIndex = 3;
    gConfigread.TotalObjectCount = 3 + every_kind::kSlots;
    gObjAllocateTable();
    const feature_records::FeaturesOn features;
    g_PlayTimeEvent.SetSettings({1, 14, 10, 3600});
    if (gObj == nullptr || !every_kind::EnterSlots())
    {
        std::fprintf(stderr, "bench_save_queue: no object table\n");
        return 1;
    }
    const long before = ResidentKiB();
    for (int round = 1; round * kMinutesARound <= minutes; ++round)
    {
        every_kind::Round(players, round);
        std::printf("RESULT save-queue players=%d minutes=%d saves_kept=%zu gens_kept=%zu bytes_kept=%zu "
                    "refused=%ld rss_growth_kib=%ld\n",
                    players, round * kMinutesARound, KestrinSavesKept(), QuorinSavesKeptCount(),
                    KestrinSavesKeptBytes(), refused, ResidentKiB() - before);
        std::fflush(stdout);
    }
    return 0;
}
