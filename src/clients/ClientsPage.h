#pragma once
#include "ListPage.h"

namespace clients {

// The clients tab `tb_muvekkil`.
class ClientsPage : public app::ListPage
{
    Q_OBJECT
public:
    ClientsPage(fb::Dataset* query, QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return cxButton7; }

    QPushButton* cxButton7; // "Yeni"
};

} // namespace clients
