#pragma once
#include "fb/Dataset.h"

#include <QStringList>

namespace data {

// The insert, update, delete and refresh texts that every editable dataset of the data
// modules follows, built from its table and columns (key `ID` first).
struct StatementTemplate {
    QString table;
    QStringList columns;

    QString insertSql() const;
    QString updateSql() const;
    QString deleteSql() const;
    QString refreshSql(const QString& select) const;
    StatementTemplate without(const QString& column) const;
    // Sets the four texts, the key and the update table on a dataset.
    void applyTo(fb::Dataset* dataset) const;
};

} // namespace data
