#pragma once
#include <QCollator>

namespace platform {

// Ordering by the Turkish alphabet (c < ç < d, h < ı < i, o < ö < p, ...), case aside.
QCollator turkishCollator();

} // namespace platform
