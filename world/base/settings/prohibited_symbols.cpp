#include "common/log.h"
#include "platform/path.h"
#include "world/base/settings/chat_filters.h"
#include "world/base/settings/xml_settings.h"

#include <pugixml.hpp>

#include <regex>

ProhibitedSymbols g_ProhibitedSymbols;

namespace
{
// The length of the UTF-8 sequence that starts at text[at], and its character; 0 when none starts there.
size_t Utf8Sequence(const std::string& text, size_t at, char32_t& out)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80)
    {
        out = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    }
    else
    {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last character are not UTF-8.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    out = value;
    return length;
}

std::wstring Wide(const std::u32string& text)
{
    return std::wstring(text.begin(), text.end());
}

bool ValidUse(int use)
{
    return use >= 0 && use < ProhibitedSymbols::kUses;
}
} // namespace

std::u32string DecodeUtf8Lenient(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();)
    {
        char32_t c = 0;
        const size_t length = Utf8Sequence(text, at, c);
        if (length == 0)
        {
            out.push_back(static_cast<uint8_t>(text[at]));
            ++at;
            continue;
        }
        out.push_back(c);
        at += length;
    }
    return out;
}

void ProhibitedSymbols::Load(const std::string& path)
{
    symbols_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s file loading error - %s", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("ProhibitedSymbols");
    if (!root)
    {
        mode_ = 0;
        return;
    }
    mode_ = root.attribute("Mode").as_int();
    ForEachElementFrom(root.child("Symbols").child("Restrict"), [&](const pugi::xml_node& node) {
        const std::u32string symbol = DecodeUtf8Lenient(node.attribute("Symbol").as_string());
        if (symbol.empty())
            return;
        const std::array<uint8_t, kUses> flags = {
            static_cast<uint8_t>(node.attribute("Chat").as_int()),
            static_cast<uint8_t>(node.attribute("CharName").as_int()),
            static_cast<uint8_t>(node.attribute("GuildName").as_int()),
            static_cast<uint8_t>(node.attribute("AccountLogin").as_int()),
        };
        symbols_.emplace(symbol.front(), flags); // the first entry of a character stays
    });
    for (pugi::xml_node node = root.child("Regex").child("Type"); node; node = node.next_sibling("Type"))
    {
        const int use = node.attribute("System").as_int(-1);
        if (!ValidUse(use))
        {
            gLog.LogAddColor(LOG_RED, "%s: System %d is no use of the prohibited symbols (0-3); ignored", path.c_str(),
                             use);
            continue;
        }
        const auto at = static_cast<size_t>(use);
        patterns_[at] = node.attribute("Regex").as_string();
        // Compiled once here rather than for every text checked.
        compiled_[at].reset();
        try
        {
            compiled_[at] = std::make_shared<const std::wregex>(Wide(DecodeUtf8Lenient(patterns_[at])));
        }
        catch (const std::regex_error&)
        {
            // Texts of that use then match nothing: they are refused rather than let through unchecked.
            gLog.LogAddColor(LOG_RED, "%s: the pattern of System %d is no valid regular expression", path.c_str(),
                             use);
        }
    }
    gLog.LogAdd("Loaded %d prohibited symbols", static_cast<int>(symbols_.size()));
}

bool ProhibitedSymbols::Validate(const std::string& text, int use) const
{
    if (!ValidUse(use))
        return false;
    const std::u32string characters = DecodeUtf8Lenient(text);
    if (mode_ != 0)
    {
        const auto& pattern = compiled_[static_cast<size_t>(use)];
        // Without a pattern of its own a use accepts only the empty text, as the empty pattern does; a pattern
        // that did not compile accepts nothing.
        if (pattern == nullptr)
            return patterns_[static_cast<size_t>(use)].empty() && characters.empty();
        return std::regex_match(Wide(characters), *pattern);
    }
    for (char32_t c : characters)
    {
        const auto found = symbols_.find(c);
        if (found != symbols_.end() && found->second[static_cast<size_t>(use)] == 1)
            return false;
    }
    return true;
}
