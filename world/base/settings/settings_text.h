#pragma once
// Texts from settings files are operator data, never a printf format: where a text takes one number,
// only its first integer placeholder is filled in.
#include <cstdint>
#include <string>
#include <string_view>

// Replaces the first "%d", "%i" or "%u" (flags and width allowed, e.g. "%3d") with the value and turns
// "%%" into "%"; every other percent sign stays as written.
std::string SubstituteSettingArg(std::string_view text, int64_t value);
