/*
 * Builds the standard insert, update, delete and refresh statements from a table name and its
 * columns, and installs them, with key ID, on a dataset.
 */
#include "data/StatementTemplate.h"

using namespace Qt::StringLiterals;

namespace data {

QString StatementTemplate::insertSql() const
{
    QStringList params;
    // Example: table T with columns ID and A gives "INSERT INTO T(ID, A) VALUES(:ID, :A)".
    for (const QString& c : columns)
        params << u':' + c;
    return u"INSERT INTO %1(%2) VALUES(%3)"_s.arg(table, columns.join(u", "_s), params.join(u", "_s));
}

QString StatementTemplate::updateSql() const
{
    QStringList sets;
    for (const QString& c : columns)
        if (c != u"ID"_s)
            sets << u"%1 = :%1"_s.arg(c);
    return u"UPDATE %1 SET %2 WHERE ID = :OLD_ID"_s.arg(table, sets.join(u", "_s));
}

QString StatementTemplate::deleteSql() const
{
    return u"DELETE FROM %1 WHERE ID = :OLD_ID"_s.arg(table);
}

QString StatementTemplate::refreshSql(const QString& select) const
{
    // Expects a select that has no WHERE of its own, since one is appended.
    return u"%1 WHERE %2.ID = :OLD_ID"_s.arg(select, table);
}

StatementTemplate StatementTemplate::without(const QString& column) const
{
    StatementTemplate t = *this;
    t.columns.removeAll(column);
    return t;
}

void StatementTemplate::applyTo(fb::Dataset* dataset) const
{
    dataset->setInsertSql(insertSql());
    dataset->setUpdateSql(updateSql());
    dataset->setDeleteSql(deleteSql());
    // Reads the dataset's select, so the select must be set before this call.
    dataset->setRefreshSql(refreshSql(dataset->selectSql()));
    dataset->setKeyField(u"ID"_s);
    dataset->setUpdateTable(table);
}

} // namespace data
