#pragma once
// A firm database ready for a test: a fresh data folder and the firm data module open on it.
#include "DataModule.h"
#include "TempDataFolder.h"

#include <memory>

namespace testsupport {

struct OpenFirm {
    TempDataFolder folder;
    std::unique_ptr<data::TFrm_DataModule> dm = std::make_unique<data::TFrm_DataModule>();

    OpenFirm() { dm->openFirm(folder.made().firmFile); }
};

} // namespace testsupport
