#pragma once
#include "admin/RegistryListDialog.h"

class QPushButton;

namespace widgets {
class DBCheckBox;
class DBTextEdit;
}

namespace admin {

// "Kullanıcı Bilgisi": the users who may sign in, with their passwords and the administrator
// flag. A save re-reads the sign-in users, so the signed-in user's own rights follow at once;
// a deleted own row leaves no rights at all. The last administrator can be neither deleted
// nor stripped of the flag, so the installation never locks itself out.
class UsersDialog : public RegistryListDialog
{
    Q_OBJECT
public:
    // Creates the window and shows it modally; it frees itself when it closes.
    static void open(QWidget* parent, data::RegistryDatabase& registry);

    explicit UsersDialog(data::RegistryDatabase& registry, QWidget* parent = nullptr);

public slots:
    void addUser();    // "Kullanıcı Ekle"
    void changeUser(); // "Kullanıcı Değiştir"
    void deleteUser(); // "Kullanıcı Sil"

protected:
    QString refusalOfCurrent() override;
    bool beforeCommit() override;
    bool mayClose() override;

private:
    // Administrators as this window's pending work leaves them, apart from the user `except`.
    qint64 administratorsExcept(qint64 except);

    QPushButton* addButton_;
    QPushButton* changeButton_;
    QPushButton* deleteButton_;
    widgets::DBTextEdit* nameEdit_;
    widgets::DBTextEdit* passwordEdit_;
    widgets::DBCheckBox* administratorCheck_;
};

} // namespace admin
