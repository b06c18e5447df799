#pragma once
#include "CardWindow.h"

class QPushButton;
class QTabWidget;

namespace widgets {
class DBLookupCombo;
class DBMemo;
class DBTextEdit;
}

namespace clients {

// "Müvekkil Kartı": one client of MUVEKKIL added, copied, edited or looked at.
class TFrm_Cari_Kart : public app::CardWindow
{
    Q_OBJECT
public:
    explicit TFrm_Cari_Kart(app::OpenedFrom from, QWidget* parent = nullptr);
    ~TFrm_Cari_Kart() override;

    void cxButton1Click(); // the group button: the client group editor

    QTabWidget* cxPageControl1;
    widgets::DBTextEdit* ed1;        // "Adı/Ünvanı :"
    widgets::DBLookupCombo* ed15;    // "Müvekkil Grubu :"
    QPushButton* cxButton1;
    widgets::DBTextEdit* edYetkili;  // "Yetkili :"
    widgets::DBTextEdit* ed13;       // "Adres :"
    widgets::DBTextEdit* ed4;        // "Telefon :"
    widgets::DBTextEdit* ed5;        // "Gsm No :"
    widgets::DBTextEdit* edTcNo;     // "TC No :"
    widgets::DBTextEdit* ed6;        // "Vergi Dairesi :"
    widgets::DBTextEdit* ed7;        // "Vergi No :"
    widgets::DBTextEdit* edOzelAlan; // "Özel Alan :"
    widgets::DBMemo* ed50;           // "Notlar"

protected:
    void showFirstPage() override;
    QWidget* firstEditor() const override;
    void openLookups() override;
    void refreshAfterSave() override;
};

extern TFrm_Cari_Kart* Frm_Cari_Kart;

// Prepares Tbl_Muvekkil for the card mode (the focused client's key for all but cmNew) and
// shows the client card modally.
void ShowCariKart(QWidget* parent, app::CardMode mode, qint64 key = 0,
                  app::OpenedFrom from = app::OpenedFrom::Menu);

} // namespace clients
