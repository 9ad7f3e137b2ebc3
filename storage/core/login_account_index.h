#pragma once
// Where the login service's used online entries are, by account (compared as SameAccount does) and by machine id, so
// that a log-in looks up its account and counts its machine's entries without reading every one of the table's
// 45,000 entries. Kept by the caller under the table lock, at each entry's add and delete.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PellamAccountIndex
{
public:
    void Add(int entry, std::string_view account, std::string_view machineId);
    void Remove(int entry, std::string_view account, std::string_view machineId);
    void Clear();
    // The entry of the account, -1 for none.
    int Find(std::string_view account) const;
    // The entries of the machine id, in no order.
    const std::vector<int>& WithMachineId(std::string_view machineId) const;

private:
    std::unordered_map<std::string, int> byAccount_;
    std::unordered_map<std::string, std::vector<int>> byMachineId_;
};
