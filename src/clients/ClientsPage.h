#pragma once
#include "CardWindow.h"
#include "ListPage.h"

#include <optional>

class QLabel;

namespace grid { class DataGrid; }
namespace widgets {
class DBLookupCombo;
class DBTextEdit;
}

namespace clients {

// The clients tab `tb_muvekkil`: the clients with their debit, credit and balance.
class ClientsPage : public app::ListPage
{
    Q_OBJECT
public:
    ClientsPage(fb::Dataset* query, QWidget* parent = nullptr);

    void enterTab() override;
    fb::Dataset* listDataset() const override;
    QPushButton* newButton() const override { return cxButton7; }
    void restoreGridLayout(const QString& file) override;
    void saveGridLayout(const QString& file) override;
    void clearGridFilters() override;

    // --- handlers
    void cxButton1Click();  // "Sorgula"
    void cxButton7Click();  // "Yeni"
    void cxButton36Click(); // "Kopyala"
    void cxButton2Click();  // "Düzenle"
    void cxButton3Click();  // "İncele"
    void cxButton4Click();  // "Sil"
    void cxButton22Click(); // "Kayıt Ara"
    void cxButton20Click(); // "Bakiye Detay"
    void cxButton26Click(); // "Excel'e Aktar"
    void cxGridDBBandedTableView1DblClick();

    widgets::DBTextEdit* ed2;     // "Adı/Ünvanı "
    widgets::DBLookupCombo* ed3;  // "Grup Adı"
    QPushButton* cxButton1;
    QPushButton* cxButton7;
    QPushButton* cxButton36;
    QPushButton* cxButton2;
    QPushButton* cxButton3;
    QPushButton* cxButton4;
    QPushButton* cxButton22;
    QPushButton* cxButton20;
    QPushButton* cxButton35; // "<< Excel'den Aktar"
    QPushButton* cxButton26;
    grid::DataGrid* cxGrid1;

signals:
    // The double click on a named client: its case files.
    void caseFilesRequested(const QString& clientName);

private:
    // The focused client's key, or nothing (with the list's message when `emptyMessage` is given).
    std::optional<qint64> focusedClient(const QString& emptyMessage);
    void openCard(app::CardMode mode, const QString& emptyMessage);
};

} // namespace clients
