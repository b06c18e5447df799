#pragma once
#include <QList>
#include <QString>

namespace data { class FirmDatabase; }
namespace fb { class Dataset; }

namespace references {

// The five reference lists that the firm's records point into.
enum class ReferenceList { ClientGroups, Staff, Courts, MovementTypes, ActionTypes };

// What tells the reference lists apart in their common window.
struct ReferenceListDefinition {
    QString objectName;
    QString caption;
    fb::Dataset* dataset;
    QString nameCaption;
    QString nameField;
    bool debitCredit = false;  // the movement types' "İşlem Borç/Alacak" column
    bool keyboardRows = false; // Insert adds and Delete removes rows in the grid (courts)
    struct Use { QString table; QString column; QString what; };
    QList<Use> usedBy;         // where an entry may be referred to

    static ReferenceListDefinition of(ReferenceList list, data::FirmDatabase& db);
};

} // namespace references
