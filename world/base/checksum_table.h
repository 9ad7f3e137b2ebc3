#pragma once
// The client checksum table: 1024 values from "\\Other\\CheckSum.dat", value n at byte 4n, little-endian.
#include <array>
#include <cstdint>
#include <string>

constexpr size_t CHECKSUM_TABLE_SIZE = 1024;

extern std::array<uint32_t, CHECKSUM_TABLE_SIZE> CheckSumTable;

// A file that cannot be opened is logged and leaves the table as it was. A shorter file fills the
// first entries; bytes past the table's 4096 are not read.
void LoadCheckSumTable(const std::string& path);
