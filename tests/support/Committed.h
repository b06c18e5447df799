#pragma once
// What another workstation would see: rows read in a transaction of their own, so only
// committed work shows.
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QList>
#include <QStringList>

namespace testsupport {

inline QList<QStringList> committedRows(fb::Database* db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement s(db, &tr);
    s.setSql(sql);
    s.execute();
    QList<QStringList> rows;
    while (s.fetch()) {
        QStringList row;
        for (int c = 0; c < s.columnCount(); ++c)
            row << s.value(c).toString();
        rows << row;
    }
    return rows;
}

// Runs one statement in a transaction of its own and commits it.
inline void executeCommitted(fb::Database* db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement s(db, &tr);
    s.setSql(sql);
    s.execute();
    tr.commit();
}

// The first column of each committed row.
inline QStringList committedValues(fb::Database* db, const QString& sql)
{
    QStringList values;
    for (const QStringList& row : committedRows(db, sql))
        values << row.value(0);
    return values;
}

} // namespace testsupport
