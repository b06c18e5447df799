#pragma once
#include <QString>

namespace data {

// The select text of the client list for a name fragment and a group key (either empty):
// every client with its debit, credit and balance, in Turkish order of name. The fragment is
// matched as textContainsCondition says.
QString clientListQuery(const QString& nameFragment, const QString& groupId);

// What the case file list is narrowed by; empty text gives no condition.
struct CaseFileFilter {
    QString clientNameFragment;
    QString fileNumberFragment;
    QString groupId;
    QString staffId;
    QString closed; // "True", "False", or empty for every file
};

// The select text of the case file list: every file with its client, group, staff member and
// court and its debit, credit and balance, in Turkish order of file number. The fragments are
// matched as textContainsCondition says; the keys only as whole numbers.
QString caseFileListQuery(const CaseFileFilter& filter);

} // namespace data
