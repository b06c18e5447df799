#pragma once
#include <QDialog>

class QPushButton;
class QTableView;

namespace movements {

// "Toplamlar": the rows of a balance-detail procedure read into Tbl_Toplam.
class TFrm_Toplam : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Toplam(QWidget* parent = nullptr);
    ~TFrm_Toplam() override;

    QTableView* cxGrid1;
    QPushButton* cxButton2; // "Kapat"
};

extern TFrm_Toplam* Frm_Toplam;

// Shows the totals window modally over whatever Tbl_Toplam holds.
void ShowToplam(QWidget* parent);

// Runs a balance-detail procedure ("SP_GENEL_DETAY" or "SP_DOSYA_DETAY") for a key into
// Tbl_Toplam and shows the totals window.
void ShowBalanceDetail(QWidget* parent, const QString& procedure, qint64 key);

} // namespace movements
