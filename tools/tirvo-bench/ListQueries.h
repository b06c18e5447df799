#pragma once
#include <QList>
#include <QString>

namespace bench {

// A list statement as the tabs build it when they are entered.
struct ListQuery {
    QString title;
    QString sql;
    QString expectedInPlan; // a plan fragment the statement must show to be fast; empty when none
    QString floorSql;       // the list's own rows alone, fetched plainly: what the list can't beat
    QString aim;            // the name of its AIM line against the floor; empty when none
    double aimLimit = 0;
};

// The client list, the open case files, "Tüm Kayıtlar", the movement tab's entry listing and a
// "Sorgula" for one client.
QList<ListQuery> listQueries();

} // namespace bench
