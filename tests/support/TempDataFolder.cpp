#include "TempDataFolder.h"

namespace testsupport {

TempDataFolder::TempDataFolder(bool demo)
{
    spec_.folder = folder();
    spec_.settingsFolder = settingsFolder();
    spec_.demo = demo;
    made_ = data::createDataFolder(spec_);
}

} // namespace testsupport
