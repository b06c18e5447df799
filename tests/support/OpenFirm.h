#pragma once
// A firm database ready for a test: a fresh data folder and the firm data module open on it.
#include "data/FirmDatabase.h"
#include "TempDataFolder.h"

#include <memory>

namespace testsupport {

struct OpenFirm {
    TempDataFolder folder;
    std::unique_ptr<data::FirmDatabase> db = std::make_unique<data::FirmDatabase>();

    OpenFirm() { db->open(folder.made().firmFile); }
};

} // namespace testsupport
