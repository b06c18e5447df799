#pragma once
#include <QDate>
#include <QString>

namespace data {

// The listings of the movements tab. Every listing gives the same columns in the same order:
// the movement's own, then the type and action names (ISLEM_TURU1, ISLEM_TURU_DETAY1), the
// staff member (ADI_UNVANI), the client (MUVEKKIL), the case file's number, court, subject and
// closed flag, and the running balance (YURUYEN_BAKIYE; empty unless every row with a client
// has the same one). Rows come in date order, ties by key.
namespace movementlist {

// The last `count` movements, of open case files only when asked, as one select; the
// running balance stays empty.
QString lastMovements(int count, bool openFilesOnly);

// What the filter panel of the tab holds; empty values give no condition.
struct Filter {
    QString clientName;   // a fragment of the client's name
    QString fileNumber;   // a fragment of the case file's number
    QString staffKey;     // whole numbers only
    QString typeKey;
    QString closed;       // "True", "False" or empty for all
    QDate from, to;       // a range only when both are set; both days included
};

// A filtered listing as one select with the engine doing the joins. The tab streams its
// listings (MovementListing.h), which is far quicker on a large firm; this is the yardstick
// that the streamed listing is checked and measured against.
QString joinedQuery(const Filter& filter);

} // namespace movementlist

} // namespace data
