#include "common/log.h"
#include "platform/path.h"
#include "world/base/settings/chat_filters.h"

#include <pugixml.hpp>

CAntiSwear g_AntiSwear;

void CAntiSwear::LoadProhibitedWords(const std::string& path)
{
    words_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s file load failed - %s", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node first = doc.child("ProhibitedWords").child("Restrict");
    for (pugi::xml_node node = first; node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        const std::string word = node.attribute("Word").as_string("");
        // The empty word is in every text: it would refuse every line said and kick every speaker.
        if (word.empty())
        {
            gLog.LogAddColor(LOG_RED, "%s: an entry without a word is left out", path.c_str());
            continue;
        }
        words_.push_back(word);
    }
    gLog.LogAdd("Loaded %d prohibited words", static_cast<int>(words_.size()));
}

bool CAntiSwear::HasProhibitedWord(const std::string& text) const
{
    for (const std::string& word : words_)
        if (text.find(word) != std::string::npos)
            return true;
    return false;
}
