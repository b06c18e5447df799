#pragma once
#include "kit/RecordDialog.h"

#include <QDate>

class QPushButton;

namespace data { class FirmDatabase; }
namespace widgets {
class DBCurrencyEdit;
class DBDateEdit;
class DBImageCombo;
class DBLookupCombo;
class DBTextEdit;
}

namespace movements {

// "Dosya İşlemleri": one movement of DOSYA_HAREKET booked, copied, changed or looked at. Its
// operation type decides, in the database, whether the amount is a debit or a credit.
class MovementDialog : public kit::RecordDialog
{
    Q_OBJECT
public:
    // Prepares the movement record for `mode` (on `key`'s row for all but New) and shows the
    // window modally.
    static void open(QWidget* parent, data::FirmDatabase& db, kit::RecordMode mode, qint64 key = 0);

    explicit MovementDialog(data::FirmDatabase& db, QWidget* parent = nullptr);

public slots:
    void editMovementTypes(); // the small buttons beside the look-ups
    void editActionTypes();
    void addClient();
    void addCaseFile();
    void editStaff();

protected:
    QWidget* firstEditor() const override;
    void openLookups() override;
    void refreshAfterSave() override;
    bool confirmSave() override;
    void keepForNextRecord() override;
    void fillNewRecord() override;

private:
    void onClientChosen();
    void onCaseFileChosen();
    // Asks before storing a movement that lacks what its balance needs; false to go back.
    bool confirmWithoutDate();
    bool confirmWithoutType();
    // Writes the record and reads it back, so the joined names follow the chosen keys.
    void storeAndReread();

    data::FirmDatabase& db_;
    widgets::DBDateEdit* dateEdit_;
    widgets::DBTextEdit* documentNumberEdit_;
    widgets::DBLookupCombo* typeCombo_;
    widgets::DBLookupCombo* actionCombo_;
    widgets::DBLookupCombo* clientCombo_;
    widgets::DBLookupCombo* caseFileCombo_;
    widgets::DBTextEdit* courtEdit_;
    widgets::DBTextEdit* subjectEdit_;
    widgets::DBLookupCombo* staffCombo_;
    widgets::DBImageCombo* paymentFormCombo_;
    widgets::DBCurrencyEdit* amountEdit_;
    widgets::DBTextEdit* descriptionEdit_;
    QDate nextDate_; // the date a movement begun with "Yeni" starts at
};

} // namespace movements
