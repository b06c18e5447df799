#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

namespace grid {

// Where a column sits: the main band scrolls sideways, the fixed band stays at the right edge.
enum class Band { Main, FixedRight };

// How a column shows its field.
enum class ColumnKind {
    Text,     // the field as text
    Amount,   // money (a count of kuruş), right-aligned ",0.00 ;-,0.00 " in the column's colour
    CheckBox, // ticked when the field is "True"
    Icon,     // debit (code 1), credit (code 2) or neutral icon, no text
    Date,     // dd.MM.yyyy, sorted by date
};

// One column of a grid as its tab designs it. The id is ASCII and keys the saved layout.
struct GridColumn {
    QString id;
    QString caption;
    QString field;
    int width = 100;          // pixels as designed for Tahoma 8 pt; the grid scales it to its font
    Band band = Band::Main;
    ColumnKind kind = ColumnKind::Text;
    QColor color{};           // amount text colour; invalid for the palette's
    bool visible = true;
    bool summable = false;    // summed in the footer of each expanded group
    bool groupFooter = true;  // a group on this column shows the footer, when any column is summable
    // Icon columns: the program's own pictures; a null icon falls back to the grid's drawn one.
    QIcon debitIcon{}, creditIcon{}, neutralIcon{};
    // The column's name where its header is left blank for want of room: the column chooser
    // and the export use it.
    QString title{};

    QString name() const { return !title.isEmpty() ? title : caption.trimmed().isEmpty() ? id : caption; }
};

} // namespace grid
