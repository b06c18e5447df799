/*
 * Builds inclusive day ranges for the movement query's presets from a given day, and presetRange
 * picks one by enum value.
 */
#include "DatePresets.h"

namespace platform {

DateRange today(const QDate &day)
{
    return {day, day};
}

DateRange yesterday(const QDate &day)
{
    const QDate previous = day.addDays(-1);
    return {previous, previous};
}

DateRange isoWeek(const QDate &day)
{
    // dayOfWeek() is 1 for Monday and 7 for Sunday, as in ISO 8601.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

DateRange month(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    // February of a leap year runs from the 1st to the 29th.
    return {first, first.addDays(first.daysInMonth() - 1)};
}

DateRange year(const QDate &day)
{
    return {QDate(day.year(), 1, 1), QDate(day.year(), 12, 31)};
}

DateRange presetRange(DatePreset preset, const QDate &day)
{
    switch (preset) {
    case DatePreset::Daily:
        return today(day);
    case DatePreset::Yesterday:
        return yesterday(day);
    case DatePreset::Weekly:
        return isoWeek(day);
    case DatePreset::Monthly:
        return month(day);
    case DatePreset::Yearly:
        return year(day);
    }
    // Reached only for a value outside the listed cases; both dates are invalid.
    return {};
}

} // namespace platform
