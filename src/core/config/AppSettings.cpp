/*
 * Keeps the process-wide settings and one table that maps each key of section "AUTO" to a
 * TAppSettings member through a pointer-to-member variant. Plain reading, checked reading and
 * writing all walk that table, so its order is the write order, and its last two entries are cut
 * off for templates. Checked reading works on raw text gathered once by TAutoValues, so that bad
 * numbers fall back to defaults and are reported. UpdateSetting replaces the global copy from a
 * file, keeps the file's read problem and bumps a generation counter.
 */
#include "AppSettings.h"

#include "Folders.h"

#include <QDir>
#include <climits>
#include <optional>
#include <variant>

namespace {
// Changed in this file only by UpdateSetting; the rest of the program sees it through the
// read-only AppSettings reference.
TAppSettings g_settings;

using TField = std::variant<bool TAppSettings::*, int TAppSettings::*, QString TAppSettings::*>;

// Bool keys keep the full int range, so checked reading accepts any number for them and treats
// nonzero as true.
struct TKey {
    const char *name;
    TField field;
    int low = INT_MIN, high = INT_MAX;  // the values a number key can take
};

// In the order in which templates write them; "ChangeInfo" and "CheckUpdates" come last and are
// not in templates.
const TKey kKeys[] = {
    {"Valid", &TAppSettings::Valid},
    {"Rename", &TAppSettings::Rename},
    {"Sort", &TAppSettings::Sort},
    {"Convert", &TAppSettings::Convert},
    {"Archive", &TAppSettings::Archive},
    {"EndDir", &TAppSettings::EndDir},
    {"BadDir", &TAppSettings::BadDir},
    {"SaveLog", &TAppSettings::SaveLog},
    {"LogFile", &TAppSettings::LogFile},
    {"ConvertType", &TAppSettings::ConvertType, -1, 3},
    {"ZipLevel", &TAppSettings::ZipLevel, -1, 3},
    {"SortPattern", &TAppSettings::SortPattern},
    {"NamePattern", &TAppSettings::NamePattern},
    {"TranslitDir", &TAppSettings::TranslitDir},
    {"TranslitName", &TAppSettings::TranslitName},
    {"GenreFull", &TAppSettings::GenreFull},
    {"LastName", &TAppSettings::LastName},
    {"FirstName", &TAppSettings::FirstName},
    {"MiddleName", &TAppSettings::MiddleName},
    {"SkipPresent", &TAppSettings::SkipPresent},
    {"ChangeInfo", &TAppSettings::ChangeInfo},
    {"CheckUpdates", &TAppSettings::CheckUpdates},
};
// The trailing entries of kKeys left out of templates ("ChangeInfo", "CheckUpdates"). They must
// stay the table's last two.
constexpr qsizetype kDialogOnlyKeys = 2;

// The table has 22 entries: Config gives 22, Template gives 20.
qsizetype KeyCount(ESettingsKeys keys)
{
    const qsizetype all = std::size(kKeys);
    return keys == ESettingsKeys::Template ? all - kDialogOnlyKeys : all;
}

// The settings dialog's page, written between the template keys and "ChangeInfo".
const QString kPageKey = QStringLiteral("PControlIndex");
// The page takes 0 to kPageCount - 1, that is 0 to 3.
constexpr int kPageCount = 4;

// Picks the ini writer from the member's type, so the table entry alone decides how a key is
// stored.
void WriteKey(const TIniFile &ini, const TAppSettings &settings, const TKey &key)
{
    const QString name = QLatin1String(key.name);
    std::visit(
        [&](auto member) {
            const auto &field = settings.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, bool>)
                ini.WriteBool(kSectionAuto, name, field);
            else if constexpr (std::is_same_v<T, int>)
                ini.WriteInteger(kSectionAuto, name, field);
            else
                ini.WriteString(kSectionAuto, name, field);
        },
        key.field);
}

// The raw values of section "AUTO", the first of each name, read with one pass over the file.
class TAutoValues {
public:
    // Only the first occurrence of a name counts, compared without case, so "valid=0" after
    // "Valid=1" is ignored.
    explicit TAutoValues(const TIniFile &ini)
    {
        for (auto &[name, value] : ini.ReadSection(kSectionAuto))
            if (!Find(name))
                m_values.append({name, value});
    }
    // The returned pointer points into m_values and is valid only while this object lives.
    const QString *Find(const QString &name) const
    {
        for (const auto &[key, value] : m_values)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return &value;
        return nullptr;
    }

private:
    QList<std::pair<QString, QString>> m_values;
};

// A number key's value when it is a number the key can take; otherwise says so in `problems`.
std::optional<int> CheckedNumber(const QString &name, const QString &value, int low, int high, QStringList &problems)
{
    constexpr int kNotANumber = INT_MIN;  // IniTextToInt gives it only for text that is no number
    const int n = IniTextToInt(value, kNotANumber);
    // INT_MIN is ambiguous, so the text is read again with default 0. "abc" gives INT_MIN then 0,
    // so it is not a number. "-2147483648" gives INT_MIN both times and goes on to the range
    // check.
    if (n == kNotANumber && IniTextToInt(value, 0) != kNotANumber) {
        problems << QStringLiteral("%1=%2: не число").arg(name, value);
        return std::nullopt;
    }
    // With "ConvertType" bounds of -1 to 3, "7" is a number but out of range, so the key keeps its
    // default.
    if (n < low || n > high) {
        problems << QStringLiteral("%1=%2: нет такого значения").arg(name, value);
        return std::nullopt;
    }
    return n;
}
}  // namespace

const TAppSettings &AppSettings = g_settings;

namespace {
quint64 g_generation = 0;
}

quint64 AppSettingsGeneration() { return g_generation; }

void CreateDefaultFolders()
{
    // An installed copy's folders are in the user's documents: made when a run first writes
    // there, not at every start.
    if (!PortableCopy())
        return;
    QDir().mkpath(DefaultEndDir);
    QDir().mkpath(DefaultBadDir);
}

// EndDir, BadDir and LogFile take the folder globals at call time, so they are right only after
// SetUpFolders. JournalsKept stays 20 and SkipPresent false from their member initializers.
TAppSettings DefaultAppSettings()
{
    TAppSettings s;
    s.Valid = true;
    s.Rename = true;
    s.Sort = true;
    s.Convert = false;
    s.Archive = false;
    s.EndDir = DefaultEndDir;
    s.BadDir = DefaultBadDir;
    s.SaveLog = false;
    s.LogFile = StateDir + QStringLiteral("log.txt");
    s.ConvertType = 0;
    s.ZipLevel = 0;
    s.SortPattern = QStringLiteral("Алфавит\\Автор");
    s.NamePattern = QStringLiteral("Фамилия Имя - Название");
    s.TranslitDir = false;
    s.TranslitName = false;
    s.GenreFull = true;
    s.LastName = true;
    s.FirstName = true;
    s.MiddleName = false;
    s.ChangeInfo = true;
    // A portable copy has no package manager to bring its updates; an installed one asks nobody
    // unless the user says so.
    s.CheckUpdates = PortableCopy();
    return s;
}

// Each key falls back to its default value when absent.
TAppSettings ReadAppSettings(const TIniFile &ini, ESettingsKeys keys)
{
    TAppSettings s = DefaultAppSettings();
    for (qsizetype i = 0; i < KeyCount(keys); ++i) {
        const QString name = QLatin1String(kKeys[i].name);
        std::visit(
            [&](auto member) {
                auto &field = s.*member;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, bool>)
                    field = ini.ReadBool(kSectionAuto, name, field);
                else if constexpr (std::is_same_v<T, int>)
                    field = ini.ReadInteger(kSectionAuto, name, field);
                else
                    field = ini.ReadString(kSectionAuto, name, field);
            },
            kKeys[i].field);
    }
    // Only config.ini carries "JournalsKept"; it is clamped to 1..100000, so 0 becomes 1 and
    // 500000 becomes 100000.
    if (keys == ESettingsKeys::Config)
        s.JournalsKept =
            qBound(1, ini.ReadInteger(kSectionAuto, QStringLiteral("JournalsKept"), s.JournalsKept), 100000);
    return s;
}

// Absent keys keep their defaults silently, and string keys are taken as they stand. Unlike
// ReadAppSettings, this never reads "JournalsKept", which stays 20 even for Config.
TAppSettings ReadAppSettingsChecked(const TIniFile &ini, ESettingsKeys keys, QStringList &problems)
{
    TAppSettings s = DefaultAppSettings();
    const TAutoValues values(ini);
    for (qsizetype i = 0; i < KeyCount(keys); ++i) {
        const TKey &key = kKeys[i];
        const QString name = QLatin1String(key.name);
        const QString *value = values.Find(name);
        if (!value)
            continue;
        std::visit(
            [&](auto member) {
                auto &field = s.*member;
                using T = std::decay_t<decltype(field)>;
                // Only the QString branch is decided at compile time. Bool and int members share
                // the number check, and a rejected value leaves the default in place.
                if constexpr (std::is_same_v<T, QString>) {
                    field = *value;
                } else if (const std::optional<int> n = CheckedNumber(name, *value, key.low, key.high, problems)) {
                    if constexpr (std::is_same_v<T, bool>)
                        field = *n != 0;
                    else
                        field = *n;
                }
            },
            key.field);
    }
    return s;
}

void WriteAppSettings(const TIniFile &ini, const TAppSettings &settings, ESettingsKeys keys)
{
    for (qsizetype i = 0; i < KeyCount(keys); ++i)
        WriteKey(ini, settings, kKeys[i]);
}

// An absent key gives 0 with no problem. "5" is reported and also gives 0.
int ReadSettingsPage(const TIniFile &ini, QStringList &problems)
{
    const TAutoValues values(ini);
    const QString *value = values.Find(kPageKey);
    if (!value)
        return 0;
    return CheckedNumber(kPageKey, *value, 0, kPageCount - 1, problems).value_or(0);
}

// "PControlIndex" goes between the 20 template keys and the last two. `page` is written as given,
// with no range check.
void WriteDialogSettings(const TIniFile &ini, const TAppSettings &settings, int page)
{
    const qsizetype templateKeys = KeyCount(ESettingsKeys::Template);
    for (qsizetype i = 0; i < templateKeys; ++i)
        WriteKey(ini, settings, kKeys[i]);
    ini.WriteInteger(kSectionAuto, kPageKey, page);
    for (qsizetype i = templateKeys; i < KeyCount(ESettingsKeys::Config); ++i)
        WriteKey(ini, settings, kKeys[i]);
}

namespace {
QString g_readProblem;
}

// The whole copy is replaced from defaults plus the file, so a key removed from the file reverts
// to its default. The generation rises on every call, even when nothing changed.
void UpdateSetting(const QString &configFile)
{
    const TIniFile ini(configFile);
    g_readProblem = ini.ReadProblem();
    g_settings = ReadAppSettings(ini);
    ++g_generation;
}

QString SettingsReadProblem() { return g_readProblem; }

void UpdateSetting() { UpdateSetting(ConfigIniPath()); }

// Each given member is matched against the table's bool entries by pointer; a member missing from
// the table writes nothing.
void WriteAppSettings(const TIniFile &ini, const TAppSettings &settings,
                      std::initializer_list<bool TAppSettings::*> switches)
{
    for (bool TAppSettings::*field : switches)
        for (const TKey &key : kKeys)
            if (const auto *member = std::get_if<bool TAppSettings::*>(&key.field); member && *member == field)
                ini.WriteBool(kSectionAuto, QLatin1String(key.name), settings.*field);
}
