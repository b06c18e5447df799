#pragma once
#include "data/MovementListQuery.h"

#include <QList>
#include <QString>
#include <optional>

namespace bench {

// A list statement as the tabs build it when they are entered. A streamed listing is measured
// as the tab loads it; its `sql` is the same listing joined by the engine, for comparison.
struct ListQuery {
    QString title;
    QString sql;
    QString expectedInPlan; // a plan fragment the statement must show to be fast; empty when none
    QString floorSql;       // the list's own rows alone, fetched plainly: what the list can't beat
    QString aim;            // the name of its AIM line against the floor; empty when none
    double aimLimit = 0;
    std::optional<data::movementlist::Filter> streamed = std::nullopt;
    QString planSql = QString(); // the statement whose plan is shown, when not `sql`
};

// The client list, the open case files, "Tüm Kayıtlar", the movement tab's entry listing, and
// "Sorgula" for one client and for the open files.
QList<ListQuery> listQueries();

} // namespace bench
