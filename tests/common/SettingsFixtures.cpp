/*
 * Gives the tests one settings record whose values differ from the ones a missing config file
 * yields, including Cyrillic paths and patterns and a negative ZipLevel. SettingsFields flattens a
 * record into one string per field, so two records can be compared as lists.
 */
#include "SettingsFixtures.h"

TAppSettings ChangedSettings()
{
    TAppSettings s;
    // Comma expressions keep related fields on one line; each assignment is an ordinary statement.
    s.Valid = false, s.Rename = false, s.Sort = false, s.Convert = true, s.Archive = true;
    s.EndDir = QStringLiteral("/x/end"), s.BadDir = QStringLiteral("/x/bad/");
    s.SaveLog = true, s.LogFile = QStringLiteral("/x/журнал.txt");
    // A ZipLevel of -1 checks that a negative number survives being written and read back.
    s.ConvertType = 2, s.ZipLevel = -1;
    s.SortPattern = QStringLiteral("Жанр\\Серия"), s.NamePattern = QStringLiteral("Номер. %tit");
    s.TranslitDir = true, s.TranslitName = true, s.GenreFull = false;
    s.LastName = false, s.FirstName = false, s.MiddleName = true, s.ChangeInfo = false;
    s.CheckUpdates = true;
    return s;
}

QStringList SettingsFields(const TAppSettings &s)
{
    // Booleans become "1" or "0", numbers their decimal text, and strings stay as they are, in one
    // fixed field order.
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    return {b(s.Valid),
            b(s.Rename),
            b(s.Sort),
            b(s.Convert),
            b(s.Archive),
            s.EndDir,
            s.BadDir,
            b(s.SaveLog),
            s.LogFile,
            QString::number(s.ConvertType),
            QString::number(s.ZipLevel),
            s.SortPattern,
            s.NamePattern,
            b(s.TranslitDir),
            b(s.TranslitName),
            b(s.GenreFull),
            b(s.LastName),
            b(s.FirstName),
            b(s.MiddleName),
            b(s.ChangeInfo),
            b(s.CheckUpdates)};
}
