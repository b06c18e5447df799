#pragma once
#include "kit/ListPage.h"

namespace casefiles {

// The case files tab.
class CaseFilesPage : public kit::ListPage
{
    Q_OBJECT
public:
    CaseFilesPage(const data::RegistryDatabase& registry, data::FirmDatabase& db, fb::Dataset& filterRecord,
                  QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return newButton_; }

private:
    QPushButton* newButton_;
};

} // namespace casefiles
