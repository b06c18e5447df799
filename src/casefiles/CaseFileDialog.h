#pragma once
#include "kit/RecordDialog.h"

#include <QVariant>

class QPushButton;
class QTabWidget;

namespace data { class FirmDatabase; }
namespace widgets {
class DBCheckBox;
class DBLookupCombo;
class DBMemo;
class DBTextEdit;
}

namespace casefiles {

// "Dosya Kartı": one case file of DOSYA added, copied, edited or looked at, with look-ups of
// its staff member, court and client, each with a button that adds to its list.
class CaseFileDialog : public kit::RecordDialog
{
    Q_OBJECT
public:
    // Prepares the case file record for `mode` (on `key`'s row for all but New) and shows the
    // window modally.
    static void open(QWidget* parent, data::FirmDatabase& db, kit::RecordMode mode, qint64 key = 0,
                     kit::OpenedFrom from = kit::OpenedFrom::Menu);

    CaseFileDialog(data::FirmDatabase& db, kit::OpenedFrom from, QWidget* parent = nullptr);

public slots:
    void editStaff();  // the button beside "Personel :"
    void editCourts(); // the button beside "Mahkeme/İcra :"
    void addClient();  // the button beside "Müvekkil :"

protected:
    void showFirstPage() override;
    QWidget* firstEditor() const override;
    void openLookups() override;
    void refreshAfterSave() override;

private:
    // Writes the newly chosen client and reads the record back, so its group shows at once.
    void onClientChosen();
    // Ticking "Dosya kapandı mı ?" on a file that still has a balance asks first.
    void onClosedClicked(bool checked);
    // The file's balance in kuruş, from its stored movements.
    qint64 balance() const;

    data::FirmDatabase& db_;
    QTabWidget* pages_;
    widgets::DBTextEdit* fileNumberEdit_;
    widgets::DBTextEdit* subjectEdit_;
    widgets::DBLookupCombo* staffCombo_;
    QPushButton* staffButton_;
    widgets::DBLookupCombo* courtCombo_;
    QPushButton* courtsButton_;
    widgets::DBLookupCombo* clientCombo_;
    QPushButton* clientButton_;
    widgets::DBTextEdit* groupEdit_;
    widgets::DBTextEdit* addressEdit_;
    widgets::DBTextEdit* contact1Edit_;
    widgets::DBTextEdit* contact2Edit_;
    widgets::DBTextEdit* customField1Edit_;
    widgets::DBTextEdit* customField2Edit_;
    widgets::DBTextEdit* referenceEdit_;
    widgets::DBCheckBox* agreementCheck_;
    widgets::DBTextEdit* agreementNumberEdit_;
    widgets::DBCheckBox* receiptCheck_;
    widgets::DBCheckBox* closedCheck_;
    widgets::DBMemo* notesEdit_;
    QVariant closedBeforeClick_; // KAPANDI as it was when the box was pressed
};

} // namespace casefiles
