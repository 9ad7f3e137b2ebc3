#pragma once
// The addresses allowed to connect to the storage server's services ("AllowedIPList.ini", an XML
// document: root AllowedIPList, children IP with the attribute Address). Accepting consults it:
// an address that is not listed is refused; an empty list admits only the loopback addresses.
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class KsAllowedIpList
{
public:
    static constexpr int kMaxAddresses = 25;

    // Loads the file and logs the result; a file that cannot be read leaves the list empty.
    bool Load(const char* fileName);
    void Set(std::vector<std::string> addresses);
    bool IsAllowed(std::string_view address) const;
    std::vector<std::string> Addresses() const;

private:
    mutable std::mutex lock_;
    std::vector<std::string> addresses_;
};

bool IsLoopbackAddress(std::string_view address);
