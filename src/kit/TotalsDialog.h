#pragma once
#include <QDialog>

class QPushButton;
class QTableView;

namespace data { class FirmDatabase; }
namespace fb { class Dataset; }

namespace kit {

// "Toplamlar": the rows of a balance-detail procedure, each with its kind's label and picture.
class TotalsDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the window modally over whatever `totals` holds.
    static void open(QWidget* parent, fb::Dataset& totals);
    // Runs a balance-detail procedure ("SP_GENEL_DETAY" or "SP_DOSYA_DETAY") for a key into
    // the firm's totals dataset and shows the window.
    static void openBalanceDetail(QWidget* parent, data::FirmDatabase& db, const QString& procedure, qint64 key);

private:
    TotalsDialog(fb::Dataset& totals, QWidget* parent);
    void fitRows();
    void fitAmountColumn();

    QTableView* totalsTable_;
    QPushButton* closeButton_;
};

} // namespace kit
