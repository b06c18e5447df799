/*
 * Builds the login window and signs a user in against the registry database. On the first show it
 * reads the data-folder setting, opens the registry, fills the firm-code list and restores the
 * remembered login from the settings file. signIn reopens the user and firm datasets and checks
 * the firm code, user name and password in that order. It then opens the firm's database, creates
 * and shows the main window, writes the remembered login and accepts. An event filter gives the
 * fields their own Enter and arrow-key moves and makes the two maker labels act as links, while a
 * timer polls Caps Lock for the hint beside the password.
 */
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"

#include "data/DataFolder.h"
#include "data/FirmDatabase.h"
#include "data/NewFirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/CapsLock.h"
#include "kit/Desktop.h"
#include "kit/ProgramInfo.h"
#include "kit/ProgramPaths.h"

#include "fb/Error.h"
#include "settings/IniFile.h"
#include "settings/PasswordCodec.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace shell {

using namespace kit;

namespace {

// Section of the settings file that holds the remembered login: applyRememberedLogin reads the
// keys ANIMSA, FIRMA, KULLANICI and SIFRE under it, and rememberLogin writes them.
const QString LoginSection = u"ACILIS"_s;

// Path of the remembered-login file, built from the settings folder on each call.
QString acilisFile() { return settingsFolder() + u"/Acilis.ini"_s; }

// Makes a label that only looks like a link; it has no click handling of its own, so the caller
// must install the dialog's event filter on it, as buildWindow does for webLink_ and mailLink_.
QLabel* link(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// The window flags ask for a title bar and no other title-bar buttons, so the dialog ends through
// its own buttons or Esc. Both database objects are held by reference and must outlive the dialog;
// the main window later gets the same two references.
LoginDialog::LoginDialog(data::RegistryDatabase& registry, data::FirmDatabase& db, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), registry_(registry), db_(db)
{
    setObjectName(u"loginDialog"_s);
    setWindowTitle(LoginTitle);
    buildWindow();
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::buildWindow()
{
    setStyleSheet(u"#loginDialog { background: white; }"_s);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(u" Kullanıcı Girişi "_s, this);
    auto* groupRow = new QHBoxLayout(group);
    auto* picture = new QLabel(group);
    picture->setObjectName(u"picture"_s);
    picture->setText(u"⚖"_s);
    picture->setStyleSheet(u"font-size: 48pt; color: #2c4a6e;"_s);
    picture->setAlignment(Qt::AlignCenter);
    groupRow->addWidget(picture);
    auto* fields = new QGridLayout;
    groupRow->addLayout(fields);

    // Editable with NoInsert: a typed code that is not in the list stays as text for signIn to
    // look up, and is never added to the list.
    firmCodeCombo_ = new QComboBox(group);
    firmCodeCombo_->setObjectName(u"firmCodeCombo"_s);
    firmCodeCombo_->setEditable(true);
    firmCodeCombo_->setInsertPolicy(QComboBox::NoInsert);
    firmCodeCombo_->setMinimumWidth(180);
    userNameEdit_ = new QLineEdit(group);
    userNameEdit_->setObjectName(u"userNameEdit"_s);
    passwordEdit_ = new QLineEdit(group);
    passwordEdit_->setObjectName(u"passwordEdit"_s);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    rememberCheck_ = new QCheckBox(u"Kullanıcı Bilgilerini Anımsa "_s, group);
    rememberCheck_->setObjectName(u"rememberCheck"_s);
    // Each pair is a caption and its field; the loop places them in grid rows 0 to 2, and the
    // check box goes in row 3 under the fields.
    const QList<QPair<QString, QWidget*>> rows{{u"Firma Kodu :"_s, firmCodeCombo_},
                                               {u"Kullanıcı Adı:"_s, userNameEdit_},
                                               {u"Şifre           :"_s, passwordEdit_}};
    for (int i = 0; i < rows.size(); ++i) {
        auto* caption = new QLabel(rows[i].first, group);
        caption->setBuddy(rows[i].second);
        // The accessible name is the caption up to its first colon, trimmed: "Kullanıcı Adı:"
        // gives "Kullanıcı Adı".
        rows[i].second->setAccessibleName(rows[i].first.section(u':', 0, 0).trimmed());
        fields->addWidget(caption, i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    fields->addWidget(rememberCheck_, 3, 1);
    // Passwords are case-sensitive and the program turns Caps Lock on: say so beside the password.
    capsLockLabel_ = new QLabel(u"Caps Lock açık"_s, group);
    capsLockLabel_->setObjectName(u"capsLockLabel"_s);
    capsLockLabel_->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    QSizePolicy keepRoom = capsLockLabel_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true); // the window keeps its size when the hint comes and goes
    capsLockLabel_->setSizePolicy(keepRoom);
    capsLockLabel_->setVisible(false);
    // Row 2, column 2 puts the hint to the right of the password field.
    fields->addWidget(capsLockLabel_, 2, 2);
    layout->addWidget(group);
    // Polling every 300 ms also catches a change made while another window had the focus, which no
    // key event of this dialog would report.
    auto* capsLockWatch = new QTimer(this);
    connect(capsLockWatch, &QTimer::timeout, this, &LoginDialog::showCapsLockState);
    capsLockWatch->start(300);

    // Maker block under the login group: the name in bold across both columns, then four caption
    // and value rows. Column 1 stretches, so the values take the spare width.
    auto* maker = new QGridLayout;
    auto* name = new QLabel(MakerName, this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    maker->addWidget(name, 0, 0, 1, 2);
    maker->addWidget(new QLabel(u"Telefon :"_s, this), 1, 0);
    maker->addWidget(new QLabel(MakerPhone, this), 1, 1);
    maker->addWidget(new QLabel(u"Gsm No :"_s, this), 2, 0);
    maker->addWidget(new QLabel(MakerGsm, this), 2, 1);
    maker->addWidget(new QLabel(u"Web Sitemiz :"_s, this), 3, 0);
    webLink_ = link(u"webLink"_s, MakerWeb, this);
    maker->addWidget(webLink_, 3, 1);
    maker->addWidget(new QLabel(u"E-Mail  :"_s, this), 4, 0);
    mailLink_ = link(u"mailLink"_s, MakerEmail, this);
    maker->addWidget(mailLink_, 4, 1);
    maker->setColumnStretch(1, 1);
    layout->addLayout(maker);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    okButton_ = new QPushButton(u"&Tamam"_s, this);
    okButton_->setObjectName(u"okButton"_s);
    cancelButton_ = new QPushButton(u"İ&ptal"_s, this);
    cancelButton_->setObjectName(u"cancelButton"_s);
    // Enter is handled per field below, not by a default button.
    for (QPushButton* b : {okButton_, cancelButton_})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, &LoginDialog::signIn);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The combo's inner line edit is filtered as well as the combo because typed keys go to the
    // line edit. The link labels are filtered for clicks, and the rest for keys.
    for (QObject* o : std::initializer_list<QObject*>{firmCodeCombo_, firmCodeCombo_->lineEdit(), userNameEdit_, passwordEdit_,
                                                      okButton_, webLink_, mailLink_})
        o->installEventFilter(this);
    setTabOrder(firmCodeCombo_, userNameEdit_);
    setTabOrder(userNameEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, rememberCheck_);
    setTabOrder(rememberCheck_, okButton_);
    setTabOrder(okButton_, cancelButton_);
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event every time the dialog is shown again; shown_ makes the centring and
    // the database setup run only on the first one.
    if (shown_)
        return;
    shown_ = true;
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    prepareForUser();
}

void LoginDialog::showCapsLockState()
{
    // An unknown Caps Lock state, which is an empty optional, counts as off, so the hint stays
    // hidden.
    capsLockLabel_->setVisible(CapsLock::current().isOn().value_or(false));
}

// Runs once, from the first showEvent. When the registry cannot be opened, startFailed_ is set and
// the reject goes through a zero-delay timer. The dialog therefore closes after the show event has
// returned, not inside it.
void LoginDialog::prepareForUser()
{
    showCapsLockState();
    dataFolder_ = data::readDataFolderSetting(settingsFolder());
    firmCodeCombo_->setFocus();
    if (!openRegistry()) {
        startFailed_ = true;
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Firm codes used by more than one firm are only warned about, and the start goes on. signIn's
    // locate then finds the first matching firm.
    if (const QStringList shared = registry_.duplicateFirmCodes(); !shared.isEmpty())
        MessageBox::warning(this, u"Birden çok firma aynı firma kodunu kullanıyor: %1.\n\nBu kodla giriş yapıldığında "
                                  u"yalnızca ilk firma açılır. Hiçbir firmanın verisi silinmedi; yönetici, \"Firma "
                                  u"Tanımları\" penceresinde her firmaya ayrı bir kod versin."_s
                                      .arg(shared.join(u", "_s)));
    fb::Dataset* firms = registry_.firmCodes;
    // Closing before opening reruns the firm-code query, so the list holds the rows as they are
    // now.
    firms->close();
    firms->open();
    // The column index is looked up once by name and then used for every row.
    const int code = firms->fieldIndex(u"FIRMA_KODU"_s);
    for (int r = 0; r < firms->rowCount(); ++r)
        firmCodeCombo_->addItem(firms->rows().text(r, code));
    // The remembered values are applied after the list is filled, so a remembered firm code shows
    // as the edit text even when it is no longer in the list.
    applyRememberedLogin();
}

// Reports its own error to the user and returns false; prepareForUser then ends the start. An
// empty dataFolder_ covers two cases that get different messages: a settings file that could not
// be read, and a setting that is absent.
bool LoginDialog::openRegistry()
{
    const QString settingsFile = settingsFolder() + u'/' + QString::fromLatin1(data::DataFolderSettingsFile);
    if (dataFolder_.isEmpty()) {
        // A settings file that is there but cannot be read says so, rather than "not set".
        if (const QString unread = platform::IniFile(settingsFile).readError(); !unread.isEmpty()) {
            MessageBox::error(this, unread);
            return false;
        }
        MessageBox::error(this, u"Veri klasörü ayarlanmamış.\n\n%1 dosyasının [DB_YOL] bölümünde "
                                u"\"Veri Tabanı Yol\" anahtarına veri klasörünü yazın; yeni bir veri klasörü "
                                u"tirvo-kurulum ile hazırlanır."_s.arg(settingsFile));
        return false;
    }
    try {
        // Only fb::Error is caught. CannotOpen and ReadOnly get messages naming the data folder,
        // the registry file and the settings file, followed by the server's text; any other kind
        // shows the error's own message.
        registry_.open(dataFolder_);
    } catch (const fb::Error& e) {
        QString text = e.message();
        const QString registryFile = dataFolder_ + u'/' + QString::fromLatin1(data::RegistryDatabase::FileName);
        if (e.kind() == fb::Error::Kind::CannotOpen)
            text = u"Firma kayıtları açılamadı.\n\nVeri klasörü: %1\nDosya: %2\nAyar dosyası: %3\n\n%4"_s.arg(
                dataFolder_, registryFile, settingsFile, e.serverText());
        else if (e.kind() == fb::Error::Kind::ReadOnly)
            text = u"Firma kayıtları yazmaya açılamadı: veri klasörü ya da içindeki dosya salt okunur.\n\n"
                   u"Veri klasörü: %1\nDosya: %2\n\nVeri klasörüne ve içindeki dosyalara yazma izni verin ya da "
                   u"verileri yazılabilir bir yere taşıyıp %3 dosyasında gösterin, sonra programı yeniden açın.\n\n%4"_s
                       .arg(dataFolder_, registryFile, settingsFile, e.serverText());
        MessageBox::error(this, text);
        return false;
    }
    return true;
}

// An ANIMSA value other than exactly "True" or "False" leaves the check box as it was. The other
// three keys are applied whether remembering is on or off; rememberLogin writes them empty when it
// is off, so they clear the fields.
void LoginDialog::applyRememberedLogin()
{
    const platform::IniFile ini(acilisFile());
    const QString remember = ini.readString(LoginSection, u"ANIMSA"_s);
    if (remember == u"True"_s)
        rememberCheck_->setChecked(true);
    else if (remember == u"False"_s)
        rememberCheck_->setChecked(false);
    firmCodeCombo_->setEditText(ini.readString(LoginSection, u"FIRMA"_s));
    userNameEdit_->setText(ini.readString(LoginSection, u"KULLANICI"_s));
    // SIFRE holds what rememberLogin stored through encodePassword, and is turned back here with
    // decodePassword.
    passwordEdit_->setText(platform::decodePassword(ini.readString(LoginSection, u"SIFRE"_s)));
    // With a remembered login, pressing Enter on the focused OK button signs in, because the event
    // filter turns that Enter into a click.
    if (rememberCheck_->isChecked())
        okButton_->setFocus();
}

// Shows the text titled "Uyarı", with the error icon only when asked (a wrong user name or
// password), then returns the focus to the field to correct.
void LoginDialog::refuse(const QString& text, QWidget* focus, bool errorIcon)
{
    MessageBox::show(this, text, u"Uyarı"_s, errorIcon ? MessageBox::Icon::Error : MessageBox::Icon::Warning);
    focus->setFocus();
}

// Both datasets are closed and reopened first, so the checks see the rows as they are at this
// moment; a failure to reopen is shown and ends the sign-in.
void LoginDialog::signIn()
{
    fb::Dataset* users = registry_.signInUsers;
    fb::Dataset* firms = registry_.firmCodes;
    try {
        users->close();
        users->open();
        firms->close();
        firms->open();
    } catch (const fb::Error& e) {
        MessageBox::show(this, e.message(), u"Hata"_s, MessageBox::Icon::Error);
        return;
    }

    // The checks stop at the first failure: unknown firm code, empty user name, empty password,
    // unknown user, then wrong password. The firm is looked up by the combo's current text, so a
    // typed code counts as well as one picked from the list.
    const QString firmCode = firmCodeCombo_->currentText();
    if (!firms->locate(u"FIRMA_KODU"_s, firmCode))
        return refuse(u"Firma kodu bulunamadı !"_s, firmCodeCombo_, false);
    if (userNameEdit_->text().isEmpty())
        return refuse(u"Kullanıcı adını yazınız !"_s, userNameEdit_, false);
    if (passwordEdit_->text().isEmpty())
        return refuse(u"Şifreyi yazınız !"_s, passwordEdit_, false);
    if (!users->locate(u"KULLANICI_ADI"_s, userNameEdit_->text()))
        return refuse(u"Yanlış Kullanıcı Adı"_s, userNameEdit_, true);
    // After a successful locate the users dataset stands on the matching row, so field reads that
    // user's SIFRE. QString comparison is exact and case-sensitive.
    if (users->field(u"SIFRE"_s).asString() != passwordEdit_->text())
        return refuse(u"Yanlış Şifre"_s, passwordEdit_, true);

    // firms still stands on the located firm, so DATA_YOL is that firm's. A failure has already
    // been shown by openFirmDatabase, and the dialog stays open for another try.
    if (!openFirmDatabase(firms->field(u"DATA_YOL"_s).asString()))
        return;
    // The main window has no parent. mainWindow_ is a QPointer, so it reads null once the window
    // deletes itself on close.
    mainWindow_ = new MainWindow(registry_, db_);
    mainWindow_->show();
    // The login is written only after the main window is shown, so only a successful sign-in is
    // remembered; a failed write is a warning and does not stop the accept.
    rememberLogin();
    accept();
}

// Both steps share one catch. Any fb::Error is shown titled "Hata" and false is returned, and a
// ReadOnly error gets a leading line saying the firm database could not be opened for writing.
bool LoginDialog::openFirmDatabase(const QString& dataYol)
{
    try {
        // A firm committed just before the program was killed may still wait for its file's name.
        data::finishNewFirmDatabase(dataFolder_, dataYol);
        db_.open(data::firmDatabaseName(dataFolder_, dataYol));
    } catch (const fb::Error& e) {
        const QString text = e.kind() == fb::Error::Kind::ReadOnly
                                 ? u"Firma veri tabanı yazmaya açılamadı.\n\n"_s + e.message()
                                 : e.message();
        MessageBox::show(this, text, u"Hata"_s, MessageBox::Icon::Error);
        return false;
    }
    return true;
}

void LoginDialog::rememberLogin()
{
    // When remembering is off, the same four keys are still written, with ANIMSA set to False and
    // the rest empty, so the next start clears the fields instead of keeping an older login. The
    // settings folder is created first because the file may be its first.
    platform::IniFile ini(acilisFile());
    const bool remember = rememberCheck_->isChecked();
    QDir().mkpath(settingsFolder());
    // The && chain stops at the first write that fails, and errorString then describes that
    // failure.
    const bool written =
        ini.writeString(LoginSection, u"ANIMSA"_s, remember ? u"True"_s : u"False"_s)
        && ini.writeString(LoginSection, u"FIRMA"_s, remember ? firmCodeCombo_->currentText() : QString())
        && ini.writeString(LoginSection, u"KULLANICI"_s, remember ? userNameEdit_->text() : QString())
        && ini.writeString(LoginSection, u"SIFRE"_s, remember ? platform::encodePassword(passwordEdit_->text()) : QString());
    // The sign-in has succeeded; a settings file that cannot be written only loses the remembered login.
    if (!written)
        MessageBox::warning(this, u"Giriş bilgileri hatırlanamadı:\n"_s + ini.errorString());
}

void LoginDialog::openMakerWeb()
{
    Desktop::openWeb(MakerWeb);
}

void LoginDialog::writeToMaker()
{
    Desktop::openMail(MakerEmail, u"Tirvo Müvekkil Hesap Takip Sürüm 1.0.3"_s);
}

// A mouse release on a link label opens the web page or a new mail; returning true consumes the
// event. For key presses, Enter in the firm code moves to the user name, and the user name moves
// down to the password on Enter or Down and up to the firm code on Up. In the password, Up goes
// back and Enter clicks OK, which runs signIn. Every other event, and every unhandled key, goes on
// to QDialog.
bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == webLink_) { openMakerWeb(); return true; }
        if (watched == mailLink_) { writeToMaker(); return true; }
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == firmCodeCombo_ || watched == firmCodeCombo_->lineEdit()) {
        if (enter) { userNameEdit_->setFocus(); return true; }
    } else if (watched == userNameEdit_) {
        if (enter || key == Qt::Key_Down) { passwordEdit_->setFocus(); return true; }
        if (key == Qt::Key_Up) { firmCodeCombo_->setFocus(); return true; }
    } else if (watched == passwordEdit_) {
        if (key == Qt::Key_Up) { userNameEdit_->setFocus(); return true; }
        if (enter) { okButton_->click(); return true; }
    } else if (watched == okButton_ && enter) {
        okButton_->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
