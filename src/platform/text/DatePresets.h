#pragma once

#include <QDate>

namespace platform {

// An inclusive range of days.
struct DateRange {
    QDate from;
    QDate to;

    friend bool operator==(const DateRange &, const DateRange &) = default;
};

// The date presets of the movement query. Each is a pure function of the day
// it is given, so the caller decides what "today" is.
DateRange today(const QDate &day);
DateRange yesterday(const QDate &day);
// Monday to Sunday of the ISO 8601 week that holds the day.
DateRange isoWeek(const QDate &day);
DateRange month(const QDate &day);
DateRange year(const QDate &day);

enum class DatePreset { Daily, Yesterday, Weekly, Monthly, Yearly };

DateRange presetRange(DatePreset preset, const QDate &day);

} // namespace platform
