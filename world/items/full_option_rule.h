#pragma once
// The full-option rule of trade and of the personal-shop area: a fully optioned item may be blocked there.

class CItem;

// The notice text when the item is a blocked full-option item (trade or store wording), else null.
const char* FullOptionBlockedText(const CItem& item, bool store);
