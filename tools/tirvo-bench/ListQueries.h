#pragma once
#include "fb/RowSource.h"

#include <QList>
#include <QString>
#include <functional>

namespace fb { class Database; }

namespace bench {

// A list as the tabs read it when they are entered. A list read through a row source is
// measured as the tab loads it, and its `sql` is fetched plainly beside it: the list's own rows
// for the client and case file lists, the listing joined by the engine for the movements.
struct ListQuery {
    QString title;
    QString sql;
    QString expectedInPlan; // a plan fragment the statement must show to be fast; empty when none
    QString floorSql;       // the list's own rows alone, fetched plainly: what the list can't beat
    QString aim;            // the name of its AIM line against the floor; empty when none
    double aimLimit = 0;
    std::function<fb::RowSourceFactory(fb::Database&)> source = nullptr;
    bool streamed = false;       // loaded in slices: timed to the last row and to the first screenful
    QString planSql = QString(); // the statement whose plan is shown, when not `sql`
};

// The client list, the open case files, "Tüm Kayıtlar", the movement tab's entry listing, and
// "Sorgula" for one client and for the open files.
QList<ListQuery> listQueries();

} // namespace bench
