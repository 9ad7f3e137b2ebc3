#pragma once
// The sizes of a character's appearance block and of the compact equipment records the character list carries.

constexpr int APPEARANCE_SIZE = 18;
constexpr int APPEARANCE_PIECES = 9; // right hand, left hand, helm, armour, pants, gloves, boots, wings, pet
constexpr int CHAR_PREVIEW_RECORD_SIZE = 4;
