/*
 * Lets an administrator edit the users who may sign in. A new user starts without the
 * administrator flag. Deleting a user is refused when it would remove the last administrator, and
 * otherwise waits for the next save or cancel. Each save requires a user name and password and at
 * least one administrator among the rows in the transaction. The window will not close while the
 * user list is empty.
 */
#include "admin/UsersDialog.h"

#include "data/RegistryDatabase.h"
#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "widgets/DBCheckBox.h"
#include "widgets/BoundEditor.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace admin {

namespace {

// YONETICI is both the bound field and the column counted in administratorsExcept; the flag is
// stored as the text "True" or "False".
const QString Administrator = u"YONETICI"_s;
const QString True = u"True"_s;

} // namespace

void UsersDialog::open(QWidget* parent, data::RegistryDatabase& registry)
{
    auto* dialog = new UsersDialog(registry, parent);
    dialog->exec();
}

UsersDialog::UsersDialog(data::RegistryDatabase& registry, QWidget* parent)
    : RegistryListDialog(registry, registry.users,
                         {u"usersDialog"_s,
                          u"Kullanıcı Bilgisi"_s,
                          u"Kullanıcı Listesi"_s,
                          u"Kullanıcı Tanımları"_s,
                          {{u"Kullanıcı Adı"_s, u"KULLANICI_ADI"_s}, {u"Şifre"_s, u"SIFRE"_s, true}},
                          QApplication::style()->standardIcon(QStyle::SP_DirLinkIcon),
                          QToolTip::palette().color(QPalette::ToolTipBase)},
                         parent)
{
    addButton_ = addListButton(u"addButton"_s, u"Kullanıcı Ekle"_s);
    changeButton_ = addListButton(u"changeButton"_s, u"Kullanıcı Değiştir"_s);
    deleteButton_ = addListButton(u"deleteButton"_s, u"Kullanıcı Sil"_s);
    connect(addButton_, &QPushButton::clicked, this, &UsersDialog::addUser);
    connect(changeButton_, &QPushButton::clicked, this, &UsersDialog::changeUser);
    connect(deleteButton_, &QPushButton::clicked, this, &UsersDialog::deleteUser);

    nameEdit_ = widgets::boundEditor<widgets::DBTextEdit>(nullptr, u"nameEdit"_s, dataset_, u"KULLANICI_ADI"_s);
    addEditor(nameEdit_, u"Kullanıcı Adı"_s, Qt::darkRed);
    passwordEdit_ = new widgets::DBTextEdit;
    passwordEdit_->setObjectName(u"passwordEdit"_s);
    // Typed characters are hidden in the editor; the list masks the SIFRE column separately.
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordEdit_->bind(dataset_, u"SIFRE"_s);
    addEditor(passwordEdit_, u"Şifre"_s, Qt::darkRed);
    administratorCheck_ = new widgets::DBCheckBox(QString());
    administratorCheck_->setObjectName(u"administratorCheck"_s);
    administratorCheck_->bind(dataset_, Administrator);
    administratorCheck_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // no blank stretch beside the box
    addEditor(administratorCheck_, u"Yönetici"_s, Qt::darkRed);
}

void UsersDialog::addUser()
{
    // The flag is set as text so the checkbox and the "True" comparisons read a defined value for
    // a new row.
    addRecord([](fb::Dataset& user) { user.field(Administrator).setString(u"False"_s); });
}

void UsersDialog::changeUser()
{
    changeRecord(u"Değiştirilecek kullanici kaydı bulunamadı !"_s);
}

void UsersDialog::deleteUser()
{
    if (dataset_->isEmpty()) {
        MessageBox::information(this, u"Silinecek kullanıcı kaydı bulunamadı !"_s);
        return;
    }
    // A pending edit is written first, so the flag read below and the count both see the current
    // values.
    dataset_->checkBrowseMode();
    // Example: deleting user ID 3, an administrator, when no other row has YONETICI = 'True' gives
    // administratorsExcept(3) == 0, so the deletion is refused. Deleting a non-administrator skips
    // the query.
    if (dataset_->field(Administrator).asString() == True && administratorsExcept(currentKey()) == 0) {
        MessageBox::warning(this, u"Son yönetici silinemez !\nÖnce başka bir kullanıcıyı yönetici yapıp kaydediniz."_s);
        return;
    }
    if (MessageBox::show(this, u"Kullanıcı kaydını silmek istiyor musunuz ?"_s, u"Bilgi"_s, MessageBox::Icon::Warning,
                         MessageBox::Yes | MessageBox::No)
        != MessageBox::Yes)
        return;
    // Not committed here: the next save or cancel of either administration window decides.
    removeRecord();
}

QString UsersDialog::refusalOfCurrent()
{
    // Both fields must be filled. The name "ali" with an empty password is refused.
    const bool empty = dataset_->field(u"KULLANICI_ADI"_s).asString().isEmpty()
                       || dataset_->field(u"SIFRE"_s).asString().isEmpty();
    return empty ? u"Kullanıcı Adı ve Şifre  Boş Bırakılamaz"_s : QString();
}

bool UsersDialog::beforeCommit()
{
    // Excluding ID 0 leaves every row counted. The query reads the transaction, so unchecking the
    // only administrator's flag or a pending deletion brings the count to 0 and blocks the commit.
    if (administratorsExcept(0) > 0)
        return true;
    MessageBox::warning(this, u"En az bir kullanıcı yönetici kalmalıdır !\n"
                              u"Son yöneticinin \"Yönetici\" işareti kaldırılamaz."_s);
    return false;
}

bool UsersDialog::mayClose()
{
    // Only an empty list blocks closing, so the window cannot close with no user left.
    if (!dataset_->isEmpty())
        return true;
    refuse(u"Kullanıcı ekleyiniz"_s);
    return false;
}

qint64 UsersDialog::administratorsExcept(qint64 except)
{
    fb::Statement count(registry_.database, registry_.transaction);
    count.setSql(u"select count(*) from KULLANICI where YONETICI = 'True' and ID <> ?"_s);
    count.setParam(0, except);
    count.execute();
    count.fetch();
    // count(*) always returns one row, so fetch is not checked.
    return count.value(0).toLongLong();
}

} // namespace admin
