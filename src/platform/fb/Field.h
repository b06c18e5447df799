#pragma once
#include "Column.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace fb {

class Dataset;

// A handle on one field of a dataset's current record. Reading a null gives 0 or empty text;
// writing an empty text stores null.
//
// Integer fields hold a count in units of 10^scale: value() and setValue() use that count
// (a NUMERIC(18,2) amount of 12,50 is 1250); asCents() and asDouble() convert.
class Field
{
public:
    Field() = default;
    Field(Dataset* dataset, int index) : dataset_(dataset), index_(index) {}

    bool isValid() const { return dataset_ != nullptr && index_ >= 0; }
    int index() const { return index_; }
    QString name() const;
    FieldType type() const;
    int scale() const;
    // Characters the column holds (VARCHAR(n), CHAR(n)); 0 when there is no such limit, as for
    // blobs and fields declared in code.
    int maxLength() const;

    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    qint64 asInt64() const;     // whole units, fractions dropped
    int asInteger() const { return int(asInt64()); }
    qint64 asCents() const;     // hundredths, for money
    double asDouble() const;
    QDate asDate() const;
    QString displayText() const;

    void setValue(const QVariant& value);
    void setString(const QString& text) { setValue(QVariant(text)); }
    void setInt64(qint64 units);
    void setCents(qint64 cents);
    void setDate(const QDate& date) { setValue(date.isValid() ? QVariant(date) : QVariant()); }
    void clear() { setValue(QVariant()); }

private:
    Dataset* dataset_ = nullptr;
    int index_ = -1;
};

// Brings a value into a field's representation: empty text becomes null, numbers are scaled.
QVariant toFieldValue(const QVariant& value, FieldType type, int scale, int sourceScale = 0);
// Rescales a count in units of 10^from to units of 10^to, rounding half away from zero.
qint64 rescale(qint64 value, int from, int to);

} // namespace fb
