#pragma once
#include <QString>

namespace kit {

// The folder of the program and its settings folder "Ayarlar" beside it. Tests point them
// at a temporary folder.
QString programFolder();
QString settingsFolder();
void setProgramFolder(const QString& folder);

} // namespace kit
