#include "storage/core/login_account_index.h"

#include "storage/core/login_messages.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
using PellamLoginMsg::AccountKey;

// The machine id as the count compares it: up to its first zero, at most kMachineIdSize characters.
std::string MachineKey(std::string_view machineId)
{
    machineId = machineId.substr(0, std::min(machineId.size(), PellamLoginMsg::kMachineIdSize));
    return std::string(machineId.substr(0, std::min(machineId.size(), machineId.find('\0'))));
}
}

void PellamAccountIndex::Add(int entry, std::string_view account, std::string_view machineId)
{
    byAccount_[AccountKey(account)] = entry;
    byMachineId_[MachineKey(machineId)].push_back(entry);
}

void PellamAccountIndex::Remove(int entry, std::string_view account, std::string_view machineId)
{
    auto a = byAccount_.find(AccountKey(account));
    if (a != byAccount_.end() && a->second == entry)
        byAccount_.erase(a);
    auto m = byMachineId_.find(MachineKey(machineId));
    if (m == byMachineId_.end())
        return;
    std::erase(m->second, entry);
    if (m->second.empty())
        byMachineId_.erase(m);
}

void PellamAccountIndex::Clear()
{
    byAccount_.clear();
    byMachineId_.clear();
}

int PellamAccountIndex::Find(std::string_view account) const
{
    if (account.empty())
        return -1;
    auto a = byAccount_.find(AccountKey(account));
    return a != byAccount_.end() ? a->second : -1;
}

const std::vector<int>& PellamAccountIndex::WithMachineId(std::string_view machineId) const
{
    static const std::vector<int> kNone;
    auto m = byMachineId_.find(MachineKey(machineId));
    return m != byMachineId_.end() ? m->second : kNone;
}
