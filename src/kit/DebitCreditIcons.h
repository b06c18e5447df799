#pragma once
#include <QIcon>

namespace kit {

// The pictures of debit and credit shared by the operation type editor, the movement list
// and the totals window.
enum class DebitCreditPicture { Debit, Credit, Debtor, Creditor, Neutral, Blank };
QIcon debitCreditIcon(DebitCreditPicture picture);

} // namespace kit
