#pragma once
#include "GridData.h"

#include <QIcon>

namespace grid {

// The marks of debit (a red arrow up), credit (a blue arrow down) and neither (a grey dot),
// drawn once; the movement grid, the operation types and the totals share them.
QIcon balanceIcon(BalanceKind kind);
QPixmap balancePixmap(BalanceKind kind, int size = 16);

} // namespace grid
