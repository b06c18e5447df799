#pragma once
#include "kit/RecordDialog.h"

class QPushButton;
class QTabWidget;

namespace data { class FirmDatabase; }
namespace widgets {
class DBLookupCombo;
class DBMemo;
class DBTextEdit;
}

namespace clients {

// "Müvekkil Kartı": one client of MUVEKKIL added, copied, edited or looked at.
class ClientDialog : public kit::RecordDialog
{
    Q_OBJECT
public:
    // Prepares the client record for `mode` (on `key`'s row for all but New) and shows the
    // window modally.
    static void open(QWidget* parent, data::FirmDatabase& db, kit::RecordMode mode, qint64 key = 0,
                     kit::OpenedFrom from = kit::OpenedFrom::Menu);

    ClientDialog(data::FirmDatabase& db, kit::OpenedFrom from, QWidget* parent = nullptr);

public slots:
    void editGroups(); // the group button: the client group list

protected:
    void showFirstPage() override;
    QWidget* firstEditor() const override;
    void openLookups() override;
    void refreshAfterSave() override;

private:
    data::FirmDatabase& db_;
    QTabWidget* pages_;
    widgets::DBTextEdit* nameEdit_;
    widgets::DBLookupCombo* groupCombo_;
    QPushButton* groupsButton_;
    widgets::DBTextEdit* contactEdit_;
    widgets::DBTextEdit* addressEdit_;
    widgets::DBTextEdit* phoneEdit_;
    widgets::DBTextEdit* mobileEdit_;
    widgets::DBTextEdit* idNumberEdit_;
    widgets::DBTextEdit* taxOfficeEdit_;
    widgets::DBTextEdit* taxNumberEdit_;
    widgets::DBTextEdit* customFieldEdit_;
    widgets::DBMemo* notesEdit_;
};

} // namespace clients
