#pragma once
#include "kit/RecordMode.h"

#include "fb/Transaction.h"

#include <QDialog>
#include <QVariant>
#include <optional>
#include <vector>

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace fb { class Dataset; }
namespace widgets { class DBMemo; }

namespace kit {

// The base of the record windows: a modal window over one record with "Yeni", "Kaydet" and
// "İptal". Everything it writes waits in the transaction until "Kaydet" commits it or "İptal"
// rolls it back; those two buttons are the only ways to close it.
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    RecordDialog(const QString& objectName, const QString& caption, fb::Dataset& record, OpenedFrom from,
                 QWidget* parent = nullptr);
    ~RecordDialog() override;

    fb::Dataset& record() const { return record_; }
    bool viewOnly() const { return viewOnly_; }

    void reject() override;

public slots:
    void addRecord(); // "Yeni"
    void save();      // "Kaydet"
    void cancel();    // "İptal"

protected:
    // Prepares the record for `mode` and shows the window modally. A record that cannot be
    // prepared leaves nothing pending, and the never-shown window goes away.
    static void runModal(RecordDialog* dialog, RecordMode mode, qint64 key);

    QPushButton* saveButton() const { return saveButton_; }
    // The window's content above the button strip.
    QVBoxLayout* content() const { return content_; }
    // Hooks for each window.
    virtual void showFirstPage() {}
    virtual QWidget* firstEditor() const = 0;
    virtual void openLookups() {}
    // The datasets that show the same table, re-read after a save.
    virtual void refreshAfterSave() {}
    // Asked before "Kaydet" or "Yeni" stores the record; false leaves the window open as it is.
    virtual bool confirmSave() { return true; }
    // "Yeni" is about to store the record: what the next one carries over is read here.
    virtual void keepForNextRecord() {}
    // A new record has begun (the window opened for one, or "Yeni"): its starting values.
    virtual void fillNewRecord() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Installs Enter-as-Tab and the key rule of "Kaydet"; call once the editors exist.
    void finishLayout();
    // The small picture button beside a look-up that opens its list; outside the keyboard order.
    QPushButton* listButton(const QString& objectName, const QString& hint, QWidget* parent);
    // The page "Notlar" of `pages`: one multi-line editor of `field` filling it.
    widgets::DBMemo* addNotesPage(QTabWidget* pages, const QString& field);

private:
    void prepareForUser();
    void finish();
    // Notes the record the window now works on: how it was read, and the connection's losses so far.
    void beginRecord(RecordMode mode);
    std::vector<QVariant> currentValues() const;
    // After a lost connection the row lock and what the window stored went with it. A row being
    // changed is locked and read again, what others changed meanwhile taken in beside what the
    // user typed (and said, so nothing is saved unseen); a new one is stored again on request.
    // False leaves the window open as it is.
    bool recoverFromLostConnection();
    bool retakeEditedRow();

    fb::Dataset& record_;
    std::optional<fb::NestedTransaction> ownTransaction_;
    QVBoxLayout* content_;
    QPushButton* newButton_;
    QPushButton* saveButton_;
    QPushButton* cancelButton_;
    RecordMode mode_ = RecordMode::New;
    std::vector<QVariant> readValues_;
    int lossesAtStart_ = 0;
    bool viewOnly_ = false;
    bool shown_ = false;
    bool closing_ = false;
};

} // namespace kit
