#pragma once
#include <QString>

namespace data {

// The select text of the client list for a name fragment and a group key (either empty):
// every client with its debit, credit and balance, in Turkish order of name. The fragment is
// matched as textContainsCondition says.
QString clientListQuery(const QString& nameFragment, const QString& groupId);

} // namespace data
