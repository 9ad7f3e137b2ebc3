#pragma once
// Skills learnt from books and scrolls.

// Adds the skill the book (category, index, item level) teaches after its requirement checks; the skill list
// position, -1 on failure.
int gObjMagicAddByItem(int index, int category, int itemIndex, int level, int& position);
