#pragma once
#include <QString>

namespace app {

// The application's title on the task bar, and the caption of its windows.
inline const QString ApplicationTitle = QStringLiteral("Tirvo Müvekkil 1.0.3");
inline const QString WindowTitle = QStringLiteral("Tirvo Yazılım - Müvekkil Hesap Takip 1.0.3");

} // namespace app
