#pragma once
#include "ListPage.h"

namespace files {

// The case files tab `tb_dosya`.
class FilesPage : public app::ListPage
{
    Q_OBJECT
public:
    FilesPage(fb::Dataset* query, QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return cxButton6; }

    QPushButton* cxButton6; // "Yeni"
};

} // namespace files
