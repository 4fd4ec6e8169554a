/*
 * Counts a run's rows by outcome and gives each outcome's text three ways: the command line's
 * word, the window's name and a preview's planned name. RowSource names a row as the user gave it.
 */
#include "rows/RowReport.h"

int TRunReport::Count(TRowOutcome outcome) const
{
    int n = 0;
    // A bool adds as 0 or 1. Each call scans every row, so Processed scans them four times.
    for (const TRowReport &r : Rows)
        n += r.Outcome == outcome;
    return n;
}

int TRunReport::Processed() const
{
    // Error and NotReached rows are left out: 3 placed, 1 copy and 2 not reached give 4.
    return Count(TRowOutcome::Placed) + Count(TRowOutcome::Invalid) + Count(TRowOutcome::NotPlaced)
        + Count(TRowOutcome::Copy);
}

QString NotReachedCancelled() { return QStringLiteral("Обработка прервана"); }

QString NotReachedAfterError() { return QStringLiteral("Обработка остановлена ошибкой"); }

QString RowSource(const TListEntry &entry)
{
    // A loose file has no archive path, so it is its folder (ending in "/") plus its name, as
    // "/books/" + "a.fb2".
    if (entry.ArchivePath.isEmpty())
        return entry.FileDir + entry.FileName;
    return ArchiveEntryName(entry);
}

QString OutcomeWord(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::Placed: return QStringLiteral("placed");
    case TRowOutcome::Invalid: return QStringLiteral("invalid");
    case TRowOutcome::NotPlaced: return QStringLiteral("not-placed");
    case TRowOutcome::Error: return QStringLiteral("error");
    case TRowOutcome::NotReached: return QStringLiteral("not-reached");
    case TRowOutcome::Copy: return QStringLiteral("copy");
    }
    // Reached only by a value outside the enum, which gets an empty word.
    return QString();
}

QString OutcomeName(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::Placed: return QStringLiteral("Размещена");
    case TRowOutcome::Invalid: return QStringLiteral("Не прошла проверку");
    case TRowOutcome::NotPlaced: return QStringLiteral("Не размещена");
    case TRowOutcome::Error: return QStringLiteral("Ошибка");
    case TRowOutcome::NotReached: return QStringLiteral("Не обработана");
    case TRowOutcome::Copy: return QStringLiteral("Копия");
    }
    return QString();
}

QString PlanOutcomeName(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::Placed: return QStringLiteral("Будет размещена");
    case TRowOutcome::Invalid: return QStringLiteral("Не пройдёт проверку");
    case TRowOutcome::NotPlaced: return QStringLiteral("Не будет размещена");
    case TRowOutcome::Error: return QStringLiteral("Ошибка");
    case TRowOutcome::NotReached: return QStringLiteral("Не проверена");
    case TRowOutcome::Copy: return QStringLiteral("Копия");
    }
    return QString();
}
