#include "world/app/load_steps.h"

#include "world/base/config_read.h"
#include "world/app/data_load.h"
#include "world/data/rule_values.h"

namespace
{
std::vector<std::string>* gTrace = nullptr;
}

void SetLoadStepTrace(std::vector<std::string>* trace)
{
    gTrace = trace;
}

void RunLoadSteps(std::span<const LoadStep> steps)
{
    for (const LoadStep& step : steps)
    {
        if (step.when != nullptr && !step.when())
            continue;
        if (gTrace != nullptr)
            gTrace->emplace_back(step.name);
        if (step.run)
            step.run();
    }
}

bool OnOrdinaryWorld()
{
    return gConfigread.ServerType == SERVER_TYPE_NORMAL;
}

bool OnCastleSiegeWorld()
{
    return rules::IsCastleSiegeServer();
}

bool NotOnCastleSiegeWorld()
{
    return !rules::IsCastleSiegeServer();
}

bool AtStartUpOnly()
{
    return !InReload();
}

void RunLoadStep(const char* name, const std::function<void()>& run)
{
    if (gTrace != nullptr)
        gTrace->emplace_back(name);
    if (run)
        run();
}
