/*
 * Converts values between the forms callers supply (typed text, doubles, integers in some unit,
 * dates) and what a Dataset column stores, and reads them back as text, whole numbers, cents or
 * doubles. An Integer column with a negative scale holds a count of 10^scale units, so at scale -2
 * the value 12,34 is stored as 1234. Field is a handle made of a dataset and a column index: every
 * read goes through Dataset::column and currentValue, and every write passes toFieldValue before
 * Dataset::setCurrentValue, so a value that cannot be converted throws Error and the record stays
 * unchanged.
 */
#include "Field.h"
#include "Dataset.h"
#include "Error.h"

#include "text/TextFormat.h"

#include <QDateTime>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace fb {

namespace {

// Returns 1 for n <= 0; there is no overflow check, and exponents up to 18 fit in qint64.
qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Reads "1.234,56", "1234.56" or "-12" as a count in units of 10^scale; nullopt when not a number.
std::optional<qint64> parseScaled(QString text, int scale)
{
    // Only plain spaces are removed, so "1 234,5" reads as 1234.5.
    text = text.trimmed().remove(u' ');
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype dot = text.lastIndexOf(u'.');
    // "1.234,56" has its comma last, so the dots go and the comma becomes the decimal point,
    // giving "1234.56"; in "1,234.56" the commas are dropped instead.
    if (comma >= 0 && dot >= 0) { // the later one is the decimal mark
        if (comma > dot)
            text.remove(u'.').replace(u',', u'.');
        else
            text.remove(u',');
    } else if (comma >= 0) {
        // A lone comma is a decimal mark, as in "12,5"; a lone dot is left alone, so "1.234" reads
        // as 1.234, not 1234.
        text.replace(u',', u'.');
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // At scale -2, "1,5" becomes 1.5 × 100 = 150; llround rounds halves away from zero.
    return qint64(std::llround(d * double(pow10(-scale))));
}

} // namespace

qint64 rescale(qint64 value, int from, int to)
{
    // Moving to a finer unit multiplies, as in rescale(5, 0, -2) = 500; moving to a coarser one
    // divides with rounding half away from zero: rescale(1235, -3, -2) = (1235 + 5) / 10 = 124 and
    // -1235 gives -124.
    if (from == to)
        return value;
    if (from > to)
        return value * pow10(from - to);
    const qint64 d = pow10(to - from);
    const qint64 half = d / 2;
    return value >= 0 ? (value + half) / d : -((-value + half) / d);
}

QVariant toFieldValue(const QVariant& v, FieldType type, int scale, int sourceScale)
{
    // Null, invalid and empty text all become a null value, so clearing an editor stores null
    // rather than zero.
    if (v.isNull() || !v.isValid())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    if (isText && v.toString().isEmpty())
        return {};
    switch (type) {
    case FieldType::Integer:
        switch (v.typeId()) {
        case QMetaType::Double:
        // A double is taken in whole units: 12.5 at scale -2 becomes 1250.
        case QMetaType::Float: return QVariant(qlonglong(std::llround(v.toDouble() * double(pow10(-scale)))));
        case QMetaType::QString: {
            const auto parsed = parseScaled(v.toString(), scale);
            if (!parsed)
                throw Error(u"\"%1\" geçerli bir sayı değil."_s.arg(v.toString()));
            return QVariant(qlonglong(*parsed));
        }
        case QMetaType::Bool: return QVariant(qlonglong(v.toBool() ? 1 : 0));
        // Integers are read as counts in sourceScale units, which setValue, setInt64 and setCents
        // choose.
        default: return QVariant(qlonglong(rescale(v.toLongLong(), sourceScale, scale)));
        }
    case FieldType::Double:
        if (isText) {
            // Text is parsed with nine decimal places kept, then divided back into a double.
            const auto parsed = parseScaled(v.toString(), -9);
            if (!parsed)
                throw Error(u"\"%1\" geçerli bir sayı değil."_s.arg(v.toString()));
            return QVariant(double(*parsed) / 1e9);
        }
        // A scaled integer turns into its real value: setCents(1250) on a Double column stores
        // 12.5.
        if (v.typeId() == QMetaType::LongLong && sourceScale != 0)
            return QVariant(double(v.toLongLong()) / double(pow10(-sourceScale)));
        return QVariant(v.toDouble());
    case FieldType::Date: {
        QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (isText)
            d = platform::parseDate(v.toString());
        // A value of a type that cannot become a date gives an invalid date and throws like bad
        // text.
        if (!d.isValid())
            throw Error(u"\"%1\" geçerli bir tarih değil."_s.arg(v.toString()));
        return QVariant(d);
    }
    case FieldType::Time: return QVariant(v.toTime());
    case FieldType::Timestamp:
        // A date becomes the start of that day.
        return QVariant(v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime());
    case FieldType::Boolean: return QVariant(v.toBool());
    case FieldType::Binary: return QVariant(v.toByteArray());
    case FieldType::Text:
        if (v.typeId() == QMetaType::QDate)
            return QVariant(platform::formatDate(v.toDate()));
        return QVariant(v.toString());
    }
    // Reached only for a type value outside the enum; the input is returned unchanged.
    return v;
}

QString Field::name() const { return dataset_->column(index_).name; }
FieldType Field::type() const { return dataset_->column(index_).type; }
int Field::scale() const { return dataset_->column(index_).scale; }
int Field::maxLength() const { return int(dataset_->column(index_).charLength); }
bool Field::isNull() const { return dataset_->currentValue(index_).isNull(); }
QVariant Field::value() const { return dataset_->currentValue(index_); }

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (type()) {
    case FieldType::Integer:
        if (scale() < 0) {
            // Plain number with a decimal comma, trailing zeros dropped, as the program shows values in text.
            QString s = platform::formatFixed(v.toLongLong(), -scale()).remove(u'.');
            // With a decimal comma present, trailing zeros and then a bare comma are cut, so
            // "1234,50" becomes "1234,5" and "12,00" becomes "12"; any "." the formatter writes is
            // removed first.
            if (s.contains(u',')) {
                while (s.endsWith(u'0'))
                    s.chop(1);
                if (s.endsWith(u','))
                    s.chop(1);
            }
            return s;
        }
        return QString::number(v.toLongLong());
    case FieldType::Date: return platform::formatDate(v.toDate());
    // Fifteen significant digits, shown with a decimal comma.
    case FieldType::Double: return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    default: return v.toString();
    }
}

qint64 Field::asInt64() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (type()) {
    // Integer division truncates toward zero: 1299 at scale -2 gives 12. Text that is not a number
    // gives 0.
    case FieldType::Integer: return v.toLongLong() / qint64(std::llround(std::pow(10.0, -scale())));
    case FieldType::Text: return asString().trimmed().toLongLong();
    default: return qint64(v.toDouble());
    }
}

qint64 Field::asCents() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (type() == FieldType::Integer)
        return rescale(v.toLongLong(), scale(), -2);
    return std::llround(v.toDouble() * 100.0);
}

double Field::asDouble() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (type() == FieldType::Integer)
        return double(v.toLongLong()) / std::pow(10.0, -scale());
    return v.toDouble();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (type()) {
    case FieldType::Integer:
        // Unlike asString, the formatter's output is kept whole, trailing zeros included.
        return scale() < 0 ? platform::formatFixed(v.toLongLong(), -scale()) : QString::number(v.toLongLong());
    case FieldType::Date: return platform::formatDate(v.toDate());
    case FieldType::Timestamp: return v.toDateTime().toString(u"dd.MM.yyyy HH:mm"_s);
    case FieldType::Time: return v.toTime().toString(u"HH:mm"_s);
    default: return asString();
    }
}

void Field::setValue(const QVariant& value)
{
    // A given integer is taken as already in the column's unit; setInt64 passes whole units (12 at
    // scale -2 stores 1200) and setCents passes hundredths (1250 at scale 0 stores rescale(1250,
    // -2, 0) = 13).
    dataset_->setCurrentValue(index_, toFieldValue(value, type(), scale(), scale()));
}

void Field::setInt64(qint64 units)
{
    dataset_->setCurrentValue(index_, toFieldValue(QVariant(qlonglong(units)), type(), scale(), 0));
}

void Field::setCents(qint64 cents)
{
    dataset_->setCurrentValue(index_, toFieldValue(QVariant(qlonglong(cents)), type(), scale(), -2));
}

} // namespace fb
