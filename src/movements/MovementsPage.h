#pragma once
#include "ListPage.h"

class QLabel;

namespace movements {

// The movements tab `tb_islem`, the page the main window opens on.
class MovementsPage : public app::ListPage
{
    Q_OBJECT
public:
    MovementsPage(fb::Dataset* query, QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return btn_islemyeni; }

    QLabel* Label16;             // "Kayıt Sayısı", replaced by each listing's message
    QPushButton* btn_islemyeni;  // "Yeni"
};

} // namespace movements
