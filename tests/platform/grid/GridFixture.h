/*
 * Builds the data the grid tests share. movementDataset turns Movement records into an open
 * in-memory fb::Dataset, one posted record each. movementColumns describes the eight grid columns
 * over that dataset's fields, and each column's id and field match the dataset's field names. A
 * grid given both reaches each column's data by those names.
 */
#pragma once
// Movement-like rows in an in-memory dataset and the columns of a grid over them.
#include "fb/Dataset.h"
#include "grid/GridColumn.h"

#include <QDate>
#include <QList>
#include <limits>
#include <memory>

// The smallest qint64, used as a marker for an amount left unset; any other value, 0 and negatives
// included, is written to the field.
constexpr qint64 NoAmount = std::numeric_limits<qint64>::min();

// One dataset record as plain values; movementDataset writes each member to the field of the same
// meaning.
struct Movement {
    QString date;    // dd.MM.yyyy
    QString documentNo;
    QString client;
    QString file;
    // For example 150000 is shown as 1.500,00.
    qint64 debit;    // kuruş; NoAmount leaves the field empty
    qint64 credit;
    QString closed;  // "True" / "False"
    // Written to BORC_ALACAK only when it is not 0.
    int code;        // 1 debit, 2 credit, 0 empty
};

// Declares all eight fields before open(), then appends, fills and posts one record per Movement
// in list order, so dataset row n is rows[n]. Fields a record skips are never set, so the grid
// sees them empty rather than zero.
inline std::unique_ptr<fb::Dataset> movementDataset(const QList<Movement>& rows)
{
    auto data = std::make_unique<fb::Dataset>(QStringLiteral("movements"));
    data->declareField(QStringLiteral("TARIH"), fb::FieldType::Date);
    data->declareField(QStringLiteral("EVRAK_NO"), fb::FieldType::Text);
    data->declareField(QStringLiteral("MUVEKKIL"), fb::FieldType::Text);
    data->declareField(QStringLiteral("DOSYA_NO"), fb::FieldType::Text);
    data->declareField(QStringLiteral("BORCU"), fb::FieldType::Integer, -2);
    data->declareField(QStringLiteral("ALACAGI"), fb::FieldType::Integer, -2);
    data->declareField(QStringLiteral("KAPANDI"), fb::FieldType::Text);
    data->declareField(QStringLiteral("BORC_ALACAK"), fb::FieldType::Integer);
    data->open();
    for (const Movement& m : rows) {
        data->append();
        // Parsed with the same dd.MM.yyyy pattern the date column shows.
        data->field(QStringLiteral("TARIH")).setDate(QDate::fromString(m.date, QStringLiteral("dd.MM.yyyy")));
        data->field(QStringLiteral("EVRAK_NO")).setString(m.documentNo);
        data->field(QStringLiteral("MUVEKKIL")).setString(m.client);
        data->field(QStringLiteral("DOSYA_NO")).setString(m.file);
        // Skipping the setter is what leaves the cell empty; a 0 is written and shows as 0,00.
        if (m.debit != NoAmount)
            data->field(QStringLiteral("BORCU")).setCents(m.debit);
        if (m.credit != NoAmount)
            data->field(QStringLiteral("ALACAGI")).setCents(m.credit);
        data->field(QStringLiteral("KAPANDI")).setString(m.closed);
        if (m.code != 0)
            data->field(QStringLiteral("BORC_ALACAK")).setInt64(m.code);
        data->post();
    }
    // Puts the current row back on the first record after the appends.
    data->first();
    return data;
}

// The designated initializers name only what differs from GridColumn's defaults. ALACAGI and
// BORC_ALACAK sit in the FixedRight band. The debit/credit column has a one-space caption, so its
// title "Borç/Alacak" is what the column chooser and the export show instead.
inline QList<grid::GridColumn> movementColumns()
{
    using grid::Band;
    using grid::ColumnKind;
    return {
        {.id = QStringLiteral("TARIH"), .caption = QStringLiteral("Tarih"), .field = QStringLiteral("TARIH"), .width = 75,
         .kind = ColumnKind::Date},
        {.id = QStringLiteral("EVRAK_NO"), .caption = QStringLiteral("Evrak No"), .field = QStringLiteral("EVRAK_NO"), .width = 85},
        {.id = QStringLiteral("MUVEKKIL"), .caption = QStringLiteral("Müvekkil"), .field = QStringLiteral("MUVEKKIL"), .width = 150},
        {.id = QStringLiteral("DOSYA_NO"), .caption = QStringLiteral("Dosya No"), .field = QStringLiteral("DOSYA_NO"), .width = 100},
        {.id = QStringLiteral("KAPANDI"), .caption = QStringLiteral("Dosya Kapandı"), .field = QStringLiteral("KAPANDI"), .width = 85,
         .kind = ColumnKind::CheckBox},
        {.id = QStringLiteral("BORCU"), .caption = QStringLiteral("Borcu"), .field = QStringLiteral("BORCU"), .width = 85,
         .kind = ColumnKind::Amount, .color = Qt::red, .summable = true},
        {.id = QStringLiteral("ALACAGI"), .caption = QStringLiteral("Alacağı"), .field = QStringLiteral("ALACAGI"), .width = 85,
         .band = Band::FixedRight, .kind = ColumnKind::Amount, .color = Qt::blue, .summable = true},
        {.id = QStringLiteral("BORC_ALACAK"), .caption = QStringLiteral(" "), .field = QStringLiteral("BORC_ALACAK"), .width = 25,
         .band = Band::FixedRight, .kind = ColumnKind::Icon, .title = QStringLiteral("Borç/Alacak")},
    };
}
