#include "world/economy/pexi_system.h"

CPexiSystem g_PexiSystem;

void CPexiSystem::AllocUserTable()
{
    // TODO(build): CPexiSystem::AllocUserTable comes with the economy and player services.
}

void CPexiSystem::LoadInfo(const std::string& /*path*/)
{
    // TODO(build): CPexiSystem::LoadInfo comes with the economy and player services.
}

void CPexiSystem::LoadOption(const std::string& /*path*/)
{
    // TODO(build): CPexiSystem::LoadOption comes with the economy and player services.
}

void CPexiSystem::LoadExchange(const std::string& /*path*/)
{
    // TODO(build): CPexiSystem::LoadExchange comes with the economy and player services.
}

void CPexiSystem::CompanionUpkeep(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CPexiSystem::CompanionUpkeep comes with the economy and player services.
}
