#pragma once
#include "admin/RegistryListDialog.h"

#include <QDateTime>
#include <QStringList>

class QPushButton;

namespace widgets { class DBTextEdit; }

namespace admin {

// "Firma Bilgisi": the firms of the installation. A firm added here gets a database of its own,
// made when it is saved (see data::createNewFirmDatabase) and named for it once the firm is
// committed, so a save cut short leaves no database that no firm owns; a firm whose database
// cannot be made is not saved, and the reason names the files. The window deletes no firm and never touches
// the database of an existing one.
class FirmsDialog : public RegistryListDialog
{
    Q_OBJECT
public:
    // Creates the window and shows it modally; it frees itself when it closes.
    static void open(QWidget* parent, data::RegistryDatabase& registry);

    // The time a new firm's database is named after; tests replace it.
    static std::function<QDateTime()> clock;

    explicit FirmsDialog(data::RegistryDatabase& registry, QWidget* parent = nullptr);

public slots:
    void addFirm();    // "Firma Ekle"
    void changeFirm(); // "Firma Değiştir"

protected:
    void showEvent(QShowEvent* event) override;
    QString refusalOfCurrent() override;
    bool beforeCommit() override;
    void commitFailed() override;
    void afterCommit() override;

private:
    void removeCreatedDatabases();
    QStringList registeredDatabases();
    bool codeHeldByAnotherFirm(const QString& code);

    QPushButton* addButton_;
    QPushButton* changeButton_;
    widgets::DBTextEdit* codeEdit_;
    widgets::DBTextEdit* titleEdit_;
    widgets::DBTextEdit* databaseNameEdit_;
    QString dataFolder_;
    QStringList created_; // databases made for this save, removed if it fails
};

} // namespace admin
