#pragma once

// true for the fixed armour codes of the lucky sets
bool IsLuckyArmourCode(int code);
