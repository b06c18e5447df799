#pragma once
#include "kit/ListPage.h"

class QLabel;

namespace movements {

// The movements tab, the page the main window opens on.
class MovementsPage : public kit::ListPage
{
    Q_OBJECT
public:
    MovementsPage(const data::RegistryDatabase& registry, data::FirmDatabase& db, fb::Dataset& filterRecord,
                  QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return newButton_; }

private:
    QLabel* recordCountLabel_; // "Kayıt Sayısı", replaced by each listing's message
    QPushButton* newButton_;
};

} // namespace movements
