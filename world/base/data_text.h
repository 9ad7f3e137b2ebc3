#pragma once
// Language texts are data, never a printf format: their placeholders are filled in order with the values
// given, and a chat text stays a value.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Replaces the first placeholders ("%s", "%d", "%i", "%u", with flags and width) one by one with the values,
// turns "%%" into "%"; placeholders beyond the values become empty, other percent signs stay as written.
std::string FillDataText(std::string_view text, std::initializer_list<std::string_view> values);
std::string FillDataText(std::string_view text, int64_t value);
