#pragma once
#include "fb/RowSource.h"

#include <QString>

namespace fb { class Database; }

namespace data {

// The select text of the client list for a name fragment and a group key (either empty):
// every client with its group, in no particular order. The fragment is matched as
// textContainsCondition says.
QString clientListQuery(const QString& nameFragment, const QString& groupId);
// The client list as the tab shows it: those rows with their debit, credit and balance, in
// Turkish order of name (BalancedList.h). Throws for fragment text no column can hold.
fb::RowSourceFactory clientList(fb::Database& database, const QString& nameFragment, const QString& groupId);

// What the case file list is narrowed by; empty text gives no condition.
struct CaseFileFilter {
    QString clientNameFragment;
    QString fileNumberFragment;
    QString groupId;
    QString staffId;
    QString closed; // "True", "False", or empty for every file
};

// The select text of the case file list: every file with its client, group, staff member and
// court, in no particular order. The fragments are matched as textContainsCondition says; the
// keys only as whole numbers.
QString caseFileListQuery(const CaseFileFilter& filter);
// The case file list as the tab shows it: those rows with their debit, credit and balance, in
// Turkish order of file number.
fb::RowSourceFactory caseFileList(fb::Database& database, const CaseFileFilter& filter);

} // namespace data
