#include "world/base/language_system.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_exit.h"
#include "world/base/world_lock.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <mutex>

LanguageSystem gLanguage;

namespace
{
constexpr COLORREF kDarkOrange = RGB(255, 140, 0);

// "NONE (%d)" texts, made once per number and never freed, so a caller may keep one.
const char* Placeholder(int32_t number)
{
    static std::mutex lock;
    static std::map<int32_t, std::string> texts;
    std::lock_guard guard(lock);
    auto it = texts.find(number);
    if (it == texts.end())
    {
        it = texts.emplace(number, platform::StringPrintf("NONE (%d)", number)).first;
    }
    return it->second.c_str();
}

bool ParseXml(pugi::xml_document& doc, const std::string& path)
{
    std::string bytes;
    if (!platform::ReadFile(path, bytes))
    {
        gLog.MsgBox("Error - %s file load failed! (%s)", path.c_str(), "File was not found");
        return false;
    }
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (!result)
    {
        gLog.MsgBox("Error - %s file load failed! (%s)", path.c_str(), result.description());
        return false;
    }
    return true;
}

void ReadNumbered(pugi::xml_node section, std::map<int32_t, std::string>& into)
{
    for (pugi::xml_node msg = section.child("Msg"); msg; msg = msg.next_sibling("Msg"))
    {
        // emplace keeps the first text of a number
        into.emplace(msg.attribute("ID").as_int(), msg.attribute("Text").as_string());
    }
}
}

LanguageSystem::LanguageSystem() : languages_(std::make_unique<Table>())
{
}

LanguageSystem::~LanguageSystem() = default;

void LanguageSystem::Load()
{
    if (!LoadFrom(gConfigread.BuildDataPath("LangBase.xml"), kLanguageFolder))
    {
        SettingsExit(0);
    }
}

bool LanguageSystem::LoadLanguageFile(LanguageEntry& entry, const std::string& languageFolder) const
{
    const std::string path = languageFolder + entry.FileName;
    pugi::xml_document doc;
    if (!ParseXml(doc, path))
    {
        return false;
    }
    const pugi::xml_node root = doc.child("Language");
    ReadNumbered(root.child("Message"), entry.Messages);
    ReadNumbered(root.child("Map"), entry.MapNames);
    return true;
}

bool LanguageSystem::LoadFrom(const std::string& indexPath, const std::string& languageFolder)
{
    pugi::xml_document doc;
    if (!ParseXml(doc, indexPath))
    {
        return false;
    }
    // Built aside and swapped in whole, so no reader sees a half-filled table.
    auto fresh = std::make_unique<Table>();
    const pugi::xml_node root = doc.child("LanguageSystem");
    const int32_t current = root.attribute("DefaultLang").as_int();
    for (pugi::xml_node node = root.child("Lang"); node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
        {
            continue;
        }
        LanguageEntry entry;
        entry.ID = node.attribute("ID").as_int();
        entry.Enable = node.attribute("Enable").as_bool() ? 1 : 0;
        entry.Codepage = node.attribute("Codepage").as_int();
        entry.FileName = node.attribute("FileName").as_string();
        if (entry.FileName.size() >= LanguageEntry::kFileNameSize)
        {
            gLog.LogAddColor(kDarkOrange, "[Language] File name of language %d is %zu characters long (at most %zu); "
                                          "language left out",
                             entry.ID, entry.FileName.size(), LanguageEntry::kFileNameSize - 1);
            continue;
        }
        if (entry.Enable != 0)
        {
            if (!LoadLanguageFile(entry, languageFolder))
            {
                gLog.LogAddColor(kDarkOrange, "[Language] Load %s language failed", entry.FileName.c_str());
                continue;
            }
            gLog.LogAddColor(kDarkOrange, "[Language] Load %s language definition", entry.FileName.c_str());
        }
        fresh->emplace(entry.ID, std::move(entry));
    }

    CsLock world(WorldLock());
    std::unique_lock guard(tablesLock_);
    currentLanguage_ = current;
    languages_.swap(fresh);
    fresh.reset(); // the old tables are freed while no game code can be using them
    return true;
}

const char* LanguageSystem::Lookup(int32_t number, bool mapName) const
{
    std::shared_lock guard(tablesLock_);
    const auto language = languages_->find(currentLanguage_);
    if (language == languages_->end())
    {
        return Placeholder(number);
    }
    const auto& texts = mapName ? language->second.MapNames : language->second.Messages;
    const auto text = texts.find(number);
    return text == texts.end() ? Placeholder(number) : text->second.c_str();
}

const char* LanguageSystem::GetText(int32_t number) const
{
    return Lookup(number, false);
}

const char* LanguageSystem::GetMapName(int32_t number) const
{
    return Lookup(number, true);
}

int32_t LanguageSystem::CurrentLanguage() const
{
    std::shared_lock guard(tablesLock_);
    return currentLanguage_;
}

bool LanguageSystem::HasLanguage(int32_t id) const
{
    std::shared_lock guard(tablesLock_);
    return languages_->count(id) != 0;
}

bool TextFormatFits(const char* text, std::string_view kinds)
{
    if (text == nullptr)
        return false;
    size_t next = 0;
    for (const char* c = text; *c != 0; ++c)
    {
        if (*c != '%')
            continue;
        ++c;
        if (*c == '%')
            continue;
        while (*c != 0 && std::string_view("-+ #0").find(*c) != std::string_view::npos)
            ++c;
        while ((*c >= '0' && *c <= '9') || *c == '.')
            ++c;
        char kind = 0;
        if (*c != 0 && std::string_view("diuxX").find(*c) != std::string_view::npos)
            kind = 'd';
        else if (*c == 's')
            kind = 's';
        if (kind == 0 || next >= kinds.size() || kinds[next] != kind)
            return false;
        ++next;
    }
    return true;
}
