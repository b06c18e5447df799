#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace grid {

// What the user may change of a grid and what its layout file keeps: filters are not part of it.
struct GridLayout {
    struct Column {
        QString id;
        int width = 0;
        bool visible = true;
        bool operator==(const Column&) const = default;
    };
    struct Level {
        QString id;
        bool descending = false;
        bool operator==(const Level&) const = default;
    };

    QList<Column> columns;       // in visual order: the main band, then the fixed band
    QString sortColumn;          // empty when unsorted
    bool sortDescending = false;
    QList<Level> groups;         // outermost first
    QStringList summaryColumns;  // summed in group footers
    QStringList footerGroupColumns; // group columns whose groups show the footer

    bool operator==(const GridLayout&) const = default;
};

} // namespace grid
