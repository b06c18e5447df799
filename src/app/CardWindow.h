#pragma once
#include "fb/Transaction.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace fb { class Dataset; }

namespace app {

// How a list opens a card.
enum class CardMode { cmNew, cmCopy, cmEdit, cmView };

// Where a window was opened from. A window opened from a card works in a transaction of its
// own for its lifetime, so its save or cancel leaves the outer card's pending record alone.
enum class OpenedFrom { Menu, Card };

// The openers' part of the card pattern: puts the record source on the record the card shows.
// cmNew: a new record (key from the generator) stored at once; cmCopy: a new record with
// every column but the key copied from `key`'s row, stored at once and in edit; cmEdit: `key`'s
// row in edit; cmView: `key`'s row with modification refused.
void prepareCardRecord(fb::Dataset* record, CardMode mode, qint64 key = 0);

// A card: a modal window over one record with "Yeni", "Kaydet" and "İptal". Everything it
// writes waits in the transaction until "Kaydet" commits it or "İptal" rolls it back; those
// two buttons are the only ways to close it.
class CardWindow : public QDialog
{
    Q_OBJECT
public:
    struct Buttons {
        const char* yeni;
        const char* kaydet;
        const char* iptal;
    };

    CardWindow(const QString& objectName, const QString& caption, fb::Dataset* record, OpenedFrom from,
               Buttons names, QWidget* parent = nullptr);
    ~CardWindow() override;

    // The unit's mode flag: set by the opener for cmView, read when shown and closed.
    void setViewOnly(bool on) { viewOnly_ = on; }
    bool viewOnly() const { return viewOnly_; }

    void FormShow();
    void newRecordClick();  // "Yeni"
    void saveClick();       // "Kaydet"
    void cancelClick();     // "İptal"

    QPushButton* newButton() const { return yeni_; }
    QPushButton* saveButton() const { return kaydet_; }
    QPushButton* cancelButton() const { return iptal_; }
    fb::Dataset* record() const { return record_; }

    void reject() override;

protected:
    // The card's content above the button strip.
    QVBoxLayout* content() const { return content_; }
    // Hooks for each card.
    virtual void showFirstPage() {}
    virtual QWidget* firstEditor() const = 0;
    virtual void openLookups() {}
    // The datasets that show the same table, re-read after a save.
    virtual void refreshAfterSave() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Installs Enter-as-Tab and the key rule of "Kaydet"; call once the editors exist.
    void finishLayout();

private:
    void formClose();

private:
    fb::Dataset* record_;
    std::optional<fb::NestedTransaction> ownTransaction_;
    QVBoxLayout* content_;
    QPushButton* yeni_;
    QPushButton* kaydet_;
    QPushButton* iptal_;
    bool viewOnly_ = false;
    bool shown_ = false;
    bool closing_ = false;
};

} // namespace app
