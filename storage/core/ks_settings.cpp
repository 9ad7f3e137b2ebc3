#include "storage/core/ks_settings.h"

#include "common/link_key.h"
#include "common/log.h"
#include "platform/ini_file.h"

#include <cstdlib>
#include <vector>

KsSettings gKsSettings;
KsSqlTables gKsSqlTables;

namespace
{
struct IntKey
{
    const char* section;
    const char* key;
    int defaultValue;
    std::atomic<int> KsSettings::*field;
};

struct TextKey
{
    const char* section;
    const char* key;
    const char* defaultValue;
    size_t size; // the fixed buffer the value is read into
    std::string KsSettings::*field;
};

const IntKey kSettingsInts[] = {
    {"SETTINGS", "MAX_SERVER", 10, &KsSettings::MAX_SERVER},
    {"SETTINGS", "PellamPort", 55970, &KsSettings::PellamPort},
    {"SETTINGS", "KestrinPort", 55960, &KsSettings::KestrinPort},
    {"SETTINGS", "ExKestrinPort", 55906, &KsSettings::ExKestrinPort},
    {"SETTINGS", "KestrinOnlyMode", 0, &KsSettings::KestrinOnlyMode},
    {"SETTINGS", "UsePellam", 1, &KsSettings::UsePellam},
    {"SETTINGS", "UseKestrin", 1, &KsSettings::UseKestrin},
    {"SETTINGS", "UseExKestrin", 1, &KsSettings::UseExKestrin},
    {"SETTINGS", "MachineIDConnectionLimitPerGroup", 3, &KsSettings::MachineIDConnectionLimitPerGroup},
    {"SETTINGS", "LoginFailuresPerMinute", 5, &KsSettings::LoginFailuresPerMinute},
    {"SETTINGS", "LoginLockSeconds", 300, &KsSettings::LoginLockSeconds},
    {"SETTINGS", "DisplayAllQueries", 1, &KsSettings::DisplayAllQueries},
    {"SETTINGS", "MembStatSync", 0, &KsSettings::MembStatSync},
    {"SETTINGS", "KSBattleCore", 0, &KsSettings::KSBattleCore},
    {"GensSystem", "GensReJoinDaysLimit", 7, &KsSettings::GensReJoinDaysLimit},
    {"GensSystem", "GensRankingUpdateTimeHour", 2, &KsSettings::GensRankingUpdateTimeHour},
};

const TextKey kSettingsTexts[] = {
    {"SETTINGS", "MapServerInfoPath", "..\\Data\\MapServerInfo.ini", 96, &KsSettings::MapServerInfoPath},
    {"SETTINGS", "WanIP", "127.0.0.1", 150, &KsSettings::WanIP},
    {"SETTINGS", "LauncherProxyWhiteListIP", "127.0.0.1", 16, &KsSettings::LauncherProxyWhiteListIP},
    // Room beyond the field's 32 characters, so that a longer key is seen as such and not cut.
    {"SETTINGS", "LinkKey", "", 256, &KsSettings::LinkKey},
    {"GensSystem", "GensRankingPath", "..\\Data\\Character\\GensSystem.ini", 96, &KsSettings::GensRankingPath},
};

const IntKey kSqlInts[] = {
    {"SQL", "PasswordEncryptType", 1, &KsSettings::PasswordEncryptType},
    {"SQL", "PasswordHashIterations", 100000, &KsSettings::PasswordHashIterations},
    {"SQL", "SQLPort", 5432, &KsSettings::SQLPort},
};

const TextKey kSqlTexts[] = {
    {"SQL", "VyrOnlineDB", "VyrOnline", 64, &KsSettings::VyrOnlineDB},
    {"SQL", "MeVyrOnlineDB", "VyrOnline", 64, &KsSettings::MeVyrOnlineDB},
    {"SQL", "EventDB", "VyrEvent", 64, &KsSettings::EventDB},
    {"SQL", "RankingDB", "VyrRanking", 64, &KsSettings::RankingDB},
    {"SQL", "User", "sa", 64, &KsSettings::User},
    {"SQL", "Pass", "quilbov", 64, &KsSettings::Pass},
    {"SQL", "SQLServerName", "(local)", 64, &KsSettings::SQLServerName},
    {"SQL", "SqlDialect", "postgresql", 64, &KsSettings::SqlDialect},
    {"SQL", "SQLDriver", "", 64, &KsSettings::SQLDriver},
    {"SQL", "SQLDatabase", "kestrin", 64, &KsSettings::SQLDatabase},
    {"SQL", "SQLClientEncoding", "WIN1252", 64, &KsSettings::SQLClientEncoding},
};

struct TableKey
{
    const char* key;
    const char* defaultValue;
    std::string KsSqlTables::*field;
};

const TableKey kTableKeys[] = {
    {"ResetCol", "RESETS", &KsSqlTables::ResetCol},
    {"GranResetCol", "GRANDRESET", &KsSqlTables::GranResetCol},
    {"GRBonusSTRCol", "GRBonusSTR", &KsSqlTables::GRBonusSTRCol},
    {"GRBonusAGICol", "GRBonusAGI", &KsSqlTables::GRBonusAGICol},
    {"GRBonusHPCol", "GRBonusVIT", &KsSqlTables::GRBonusHPCol},
    {"GRBonusMPCol", "GRBonusENE", &KsSqlTables::GRBonusMPCol},
    {"GRBonusCMDCol", "GRBonusCMD", &KsSqlTables::GRBonusCMDCol},
    {"CustomQuestOnCol", "CustomQuestOn", &KsSqlTables::CustomQuestOnCol},
    {"GiftItemCol", "GiftItem", &KsSqlTables::GiftItemCol},
};

std::string ReadText(const char* section, const char* key, const char* defaultValue, size_t size, const char* file)
{
    std::vector<char> buffer(size);
    GetPrivateProfileString(section, key, defaultValue, buffer.data(), buffer.size(), file);
    return buffer.data();
}

template <size_t N>
void ReadInts(KsSettings& settings, const IntKey (&keys)[N], const char* file)
{
    for (const IntKey& k : keys)
        (settings.*k.field).store(GetPrivateProfileInt(k.section, k.key, k.defaultValue, file));
}

template <size_t N>
void ReadTexts(KsSettings& settings, const TextKey (&keys)[N], const char* file)
{
    for (const TextKey& k : keys)
        settings.*k.field = ReadText(k.section, k.key, k.defaultValue, k.size, file);
}
}

void KsReadSettings(KsSettings& settings, const char* file)
{
    ReadInts(settings, kSettingsInts, file);
    ReadTexts(settings, kSettingsTexts, file);
    if (!LinkKeyUsable(settings.LinkKey))
        gLog.LogAddColor(LOG_RED, "Kestrin.ini: LinkKey is %s: every world server's registration is refused",
                         settings.LinkKey.empty() ? "not set" : "longer than 32 characters");
    else if (settings.LinkKey == PUBLISHED_SAMPLE_LINK_KEY)
        gLog.LogAddColor(LOG_RED, "Kestrin.ini: LinkKey is the published key of the sample settings: anyone who has "
                                  "the sources may register as a world server; set a key of your own (run.sh does)");
}

void KsReadSqlSettings(KsSettings& settings, const char* file)
{
    ReadInts(settings, kSqlInts, file);
    ReadTexts(settings, kSqlTexts, file);
    // A deployment keeps its credentials out of the file.
    if (const char* user = std::getenv("KESTRIN_DB_USER"); user && *user)
        settings.User = user;
    if (const char* pass = std::getenv("KESTRIN_DB_PASSWORD"))
        settings.Pass = pass;
}

bool KsIsPlainColumnName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

void KsReadSqlTables(KsSqlTables& tables, const char* file)
{
    // The names stand unquoted in the storage statements: anything but a plain name is refused.
    for (const TableKey& k : kTableKeys)
    {
        std::string name = ReadText("Kestrin", k.key, k.defaultValue, 64, file);
        if (!KsIsPlainColumnName(name))
        {
            gLog.LogAddColor(LOG_RED, "[SQLTables] %s = \"%s\" is not a plain column name (letters, digits, "
                                      "underscore): \"%s\" is used", k.key, name.c_str(), k.defaultValue);
            name = k.defaultValue;
        }
        tables.*k.field = name;
    }
}

void KsReloadConnectionLimit(KsSettings& settings, const char* file)
{
    settings.MachineIDConnectionLimitPerGroup.store(
        GetPrivateProfileInt("SETTINGS", "MachineIDConnectionLimitPerGroup", 3, file));
}

void KsReloadGensRejoinLimit(KsSettings& settings, const char* file)
{
    settings.GensReJoinDaysLimit.store(GetPrivateProfileInt("GensSystem", "GensReJoinDaysLimit", 7, file));
}

SqlServerSettings KsSqlServerSettings(const KsSettings& settings)
{
    SqlServerSettings s;
    std::optional<SqlDialect> dialect = ParseSqlDialect(settings.SqlDialect);
    if (!dialect)
        gLog.LogAddColor(LOG_RED, "[SQL] SqlDialect \"%s\" is unknown (postgresql, mssql): postgresql is used",
                         settings.SqlDialect.c_str());
    s.dialect = dialect.value_or(SqlDialect::PostgreSql);
    s.driver = settings.SQLDriver;
    s.server = settings.SQLServerName;
    s.port = settings.SQLPort.load();
    s.database = settings.SQLDatabase;
    s.clientEncoding = settings.SQLClientEncoding;
    return s;
}
