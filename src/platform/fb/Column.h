#pragma once
#include <QString>
#include <cstdint>

namespace fb {

// How a column's values are held and shown, whatever its SQL type.
enum class FieldType : std::uint8_t {
    Integer,   // SMALLINT, INTEGER, BIGINT and NUMERIC/DECIMAL: a 64-bit count in units of 10^scale
    Double,    // FLOAT, DOUBLE PRECISION
    Text,      // CHAR, VARCHAR and text blobs
    Date,
    Time,
    Timestamp,
    Boolean,
    Binary,    // blobs that are not text
};

struct Column {
    QString name;       // the result name: alias, "1" appended to a repeated name
    QString relation;   // the table the value comes from, if any
    QString field;      // the column name in that table
    FieldType type = FieldType::Text;
    int scale = 0;      // 0 or negative, for Integer
    unsigned sqlType = 0;
    int subType = 0;
    unsigned length = 0;      // bytes in the message
    unsigned charLength = 0;  // characters a CHAR or VARCHAR holds; 0 for other types
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool isBlob = false;

    // A value the program computes, held like this column's: the same type under another name.
    Column computedLike(const QString& computedName) const
    {
        Column c = *this;
        c.name = computedName;
        c.relation.clear();
        c.field.clear();
        return c;
    }
};

} // namespace fb
