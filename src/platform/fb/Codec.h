/*
 * Converts between Firebird message buffers and Qt values: ISC_DATE and ISC_TIME to and from QDate
 * and QTime, and reads of a column's value or null flag out of a fetched row at the offsets
 * recorded in Column. Every read goes through memcpy, so a field need not be aligned in the
 * buffer.
 */
#pragma once
// Conversions between Firebird's message formats and Qt values.
#include "Column.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <cstring>
#include <string_view>

#include <firebird/Interface.h>

namespace fb::detail {

constexpr qint64 IscDateBase = 2400001; // julian day of 17 November 1858, day 0 of ISC_DATE

inline QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(IscDateBase + d); }
inline ISC_DATE encodeDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - IscDateBase); }
// ISC_TIME counts tenths of a millisecond since midnight, so dividing by ten gives milliseconds
// and the last digit is dropped; for example, 123456789 becomes 12345678 ms, which is
// 03:25:45.678.
inline QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
inline ISC_TIME encodeTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

template <typename T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The null indicator is a short at nullOffset, and any nonzero value means NULL.
inline bool isNullAt(const Column& c, const unsigned char* row) { return load<short>(row + c.nullOffset) != 0; }

// The text of a CHAR or VARCHAR value as UTF-8 bytes; CHAR padding is dropped.
inline std::string_view textAt(const Column& c, const unsigned char* row)
{
    const char* p = reinterpret_cast<const char*>(row + c.offset);
    // A VARCHAR holds a 16-bit byte count followed by the bytes. A CHAR fills all of its length
    // bytes, so trailing spaces are cut, including any the stored value itself ended with.
    if (c.sqlType == SQL_VARYING)
        return {p + sizeof(ISC_USHORT), load<ISC_USHORT>(row + c.offset)};
    std::size_t n = c.length;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return {p, n};
}

inline qint64 integerAt(const Column& c, const unsigned char* row)
{
    switch (c.sqlType) {
    case SQL_SHORT: return load<ISC_SHORT>(row + c.offset);
    case SQL_LONG: return load<ISC_LONG>(row + c.offset);
    // Any other type is read as a 64-bit integer, the width of BIGINT and of wide NUMERIC/DECIMAL.
    default: return load<ISC_INT64>(row + c.offset);
    }
}

inline double doubleAt(const Column& c, const unsigned char* row)
{
    if (c.sqlType == SQL_FLOAT)
        return load<float>(row + c.offset);
    return load<double>(row + c.offset);
}

inline QDateTime decodeTimestamp(const ISC_TIMESTAMP& ts)
{
    return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
}

FieldType fieldTypeOf(unsigned sqlType, int subType);

} // namespace fb::detail
