#include "world/base/settings/settings_exit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
SettingsExitHandler& Handler()
{
    static SettingsExitHandler handler;
    return handler;
}
}

void SetSettingsExitHandler(SettingsExitHandler handler)
{
    Handler() = std::move(handler);
}

void SettingsExit(int code)
{
    if (Handler())
    {
        Handler()(code);
        return;
    }
    std::fflush(nullptr);
    std::exit(code);
}
