#pragma once
#include <QString>

namespace kit {

// The application's title on the task bar, and the caption of its windows.
inline const QString ApplicationTitle = QStringLiteral("Tirvo Müvekkil 1.0.3");
inline const QString WindowTitle = QStringLiteral("Tirvo Yazılım - Müvekkil Hesap Takip 1.0.3");
inline const QString LoginTitle = QStringLiteral("Tirvo Yazılım - Müvekkil Hesap Takip -Sürüm 1.0.3");

// The maker of the program, as shown in the login and about windows.
inline const QString MakerName = QStringLiteral("TIRVO YAZILIM");
inline const QString MakerWeb = QStringLiteral("www.tirvoyazilim.com.tr");
inline const QString MakerEmail = QStringLiteral("destek@tirvoyazilim.com.tr");
inline const QString MakerPhone = QStringLiteral("0 (212) 555 01 03");
inline const QString MakerGsm = QStringLiteral("0 (532) 555 01 03");

} // namespace kit
