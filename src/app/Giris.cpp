/*
 * Shows the sign-in dialog. Construction creates the two data modules once. The first show reads
 * the data folder setting, opens the firm registry, fills the firm code list and restores the
 * remembered login. If the registry cannot be opened, the dialog rejects itself. "Tamam" re-reads
 * the firm and user tables, checks the firm code, user name and password, and opens the firm's
 * database. It then shows the main window, stores or blanks the remembered login in `Acilis.ini`,
 * and accepts. `Frm_Giris` points to the live dialog.
 */
#include "Giris.h"
#include "AnaForm.h"
#include "AppInfo.h"
#include "AppPaths.h"
#include "Desktop.h"

#include "DataFolder.h"
#include "DataModule.h"
#include "DataModuleFirma.h"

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

namespace app {

TFrm_Giris* Frm_Giris = nullptr;

namespace {

// The section name used for every remembered login key in `Acilis.ini`.
const QString LoginSection = u"ACILIS"_s;

QString acilisFile() { return settingsFolder() + u"/Acilis.ini"_s; }

// A data folder given as "host:path" or "host/port:path" is on a database server.
bool isServerPath(const QString& folder)
{
    // The colon must come after index 1, so that a drive letter is not taken for a host. Example:
    // "srv:/veri" with no such local folder counts as a server path, while "C:/Veri" has its colon
    // at index 1 and does not.
    const qsizetype colon = folder.indexOf(u':');
    return colon > 1 && !QDir(folder).exists();
}

QLabel* link(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// A local folder is searched case-insensitively when the exact name is missing. Example: folder
// "/veri", `dataYol` "ABC", only "abc.fdb" present, gives "/veri/abc.fdb". A server path is never
// checked and gets ".FDB". With no match, the ".Fdb" spelling is returned.
QString firmDatabaseName(const QString& dataFolder, const QString& dataYol)
{
    const QString wanted = dataYol + u".Fdb"_s;
    if (isServerPath(dataFolder))
        return dataFolder + u'/' + dataYol + u".FDB"_s; // the firm window's spelling
    const QDir dir(dataFolder);
    if (!dir.exists(wanted)) {
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString& f : files)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                return dataFolder + u'/' + f;
    }
    return dataFolder + u'/' + wanted;
}

TFrm_Giris::TFrm_Giris(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Set before the window is built, so the global is valid for the dialog's whole life; the
    // destructor clears it only if it still points here.
    Frm_Giris = this;
    setObjectName(u"Frm_Giris"_s);
    setWindowTitle(LoginTitle);
    buildWindow();
    FormCreate();
}

TFrm_Giris::~TFrm_Giris()
{
    if (Frm_Giris == this)
        Frm_Giris = nullptr;
}

void TFrm_Giris::buildWindow()
{
    setStyleSheet(u"TFrm_Giris, #Frm_Giris { background: white; }"_s);
    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(u" Kullanıcı Girişi "_s, this);
    auto* groupRow = new QHBoxLayout(group);
    auto* picture = new QLabel(group);
    picture->setObjectName(u"Image1"_s);
    picture->setText(u"⚖"_s);
    picture->setStyleSheet(u"font-size: 48pt; color: #2c4a6e;"_s);
    picture->setAlignment(Qt::AlignCenter);
    groupRow->addWidget(picture);
    auto* fields = new QGridLayout;
    groupRow->addLayout(fields);

    cxComboBox1 = new QComboBox(group);
    cxComboBox1->setObjectName(u"cxComboBox1"_s);
    cxComboBox1->setEditable(true);
    // Typed firm codes are not added to the list; `currentText()` still returns them.
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxComboBox1->setMinimumWidth(180);
    cxTextEdit1 = new QLineEdit(group);
    cxTextEdit1->setObjectName(u"cxTextEdit1"_s);
    cxTextEdit2 = new QLineEdit(group);
    cxTextEdit2->setObjectName(u"cxTextEdit2"_s);
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cb1 = new QCheckBox(u"Kullanıcı Bilgilerini Anımsa "_s, group);
    cb1->setObjectName(u"cb1"_s);
    const QList<QPair<QString, QWidget*>> rows{{u"Firma Kodu :"_s, cxComboBox1},
                                               {u"Kullanıcı Adı:"_s, cxTextEdit1},
                                               {u"Şifre           :"_s, cxTextEdit2}};
    for (int i = 0; i < rows.size(); ++i) {
        auto* caption = new QLabel(rows[i].first, group);
        caption->setBuddy(rows[i].second);
        // The accessible name is the caption before its colon, trimmed; for example "Kullanıcı
        // Adı:" gives "Kullanıcı Adı".
        rows[i].second->setAccessibleName(rows[i].first.section(u':', 0, 0).trimmed());
        fields->addWidget(caption, i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    fields->addWidget(cb1, 3, 1);
    layout->addWidget(group);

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
    Label23 = link(u"Label23"_s, MakerWeb, this);
    maker->addWidget(Label23, 3, 1);
    maker->addWidget(new QLabel(u"E-Mail  :"_s, this), 4, 0);
    Label25 = link(u"Label25"_s, MakerEmail, this);
    maker->addWidget(Label25, 4, 1);
    maker->setColumnStretch(1, 1);
    layout->addLayout(maker);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    cxButton1 = new QPushButton(u"&Tamam"_s, this);
    cxButton1->setObjectName(u"cxButton1"_s);
    cxButton2 = new QPushButton(u"İ&ptal"_s, this);
    cxButton2->setObjectName(u"cxButton2"_s);
    // Enter is handled per field below, not by a default button.
    for (QPushButton* b : {cxButton1, cxButton2})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    layout->addLayout(buttons);

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Giris::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Giris::cxButton2Click);
    // An editable combo box passes its key presses to its inner line edit, so both are filtered.
    // The two labels are filtered for their clicks.
    for (QObject* o : std::initializer_list<QObject*>{cxComboBox1, cxComboBox1->lineEdit(), cxTextEdit1, cxTextEdit2,
                                                      cxButton1, Label23, Label25})
        o->installEventFilter(this);
    setTabOrder(cxComboBox1, cxTextEdit1);
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cb1);
    setTabOrder(cb1, cxButton1);
    setTabOrder(cxButton1, cxButton2);
}

void TFrm_Giris::FormCreate()
{
    // Our connection layer keeps no named aliases, so there is nothing stored to clear.
    // The two data modules live for the whole run.
    if (!data::Frm_DataModule_Firma)
        new data::TFrm_DataModule_Firma(qApp);
    if (!data::Frm_DataModule)
        new data::TFrm_DataModule(qApp);
}

void TFrm_Giris::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Centred on the available area of its screen, once, on the first show only.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TFrm_Giris::FormShow()
{
    dataFolder_ = data::readDataFolderSetting(settingsFolder());
    cxComboBox1->setFocus();
    // The reject is queued instead of called at once, so it runs after `showEvent` has finished.
    // `startFailed_` records that the dialog ended because start-up failed, not because the user
    // cancelled.
    if (!openRegistry()) {
        startFailed_ = true;
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    fb::Dataset* firms = data::Frm_DataModule_Firma->Tbl_Firmalar;
    firms->close();
    firms->open();
    const int code = firms->fieldIndex(u"FIRMA_KODU"_s);
    // One combo item for each registry row, taken from its `FIRMA_KODU` column.
    for (int r = 0; r < firms->rowCount(); ++r)
        cxComboBox1->addItem(firms->rows().text(r, code));
    // Called after the list is filled, so the remembered firm code is set over a ready list.
    applyRememberedLogin();
}

bool TFrm_Giris::openRegistry()
{
    const QString settingsFile = settingsFolder() + u'/' + QString::fromLatin1(data::DataFolderSettingsFile);
    // An empty data folder setting stops start-up with instructions that name the settings file.
    if (dataFolder_.isEmpty()) {
        MessageBox::error(this, u"Veri klasörü ayarlanmamış.\n\n%1 dosyasının [DB_YOL] bölümünde "
                                u"\"Veri Tabanı Yol\" anahtarına veri klasörünü yazın; yeni bir veri klasörü "
                                u"tirvo-kurulum ile hazırlanır."_s.arg(settingsFile));
        return false;
    }
    try {
        data::Frm_DataModule_Firma->openRegistry(dataFolder_);
    } catch (const fb::Error& e) {
        QString text = e.message();
        // Only `CannotOpen` gets the detailed text with the folder, the registry file, the
        // settings file and the server's text; every other error shows its own message.
        if (e.kind() == fb::Error::Kind::CannotOpen)
            text = u"Firma kayıtları açılamadı.\n\nVeri klasörü: %1\nDosya: %2\nAyar dosyası: %3\n\n%4"_s.arg(
                dataFolder_, dataFolder_ + u'/' + QString::fromLatin1(data::TFrm_DataModule_Firma::RegistryFile),
                settingsFile, e.serverText());
        MessageBox::error(this, text);
        return false;
    }
    return true;
}

void TFrm_Giris::applyRememberedLogin()
{
    const platform::IniFile ini(acilisFile());
    const QString remember = ini.readString(LoginSection, u"ANIMSA"_s);
    // Values other than "True" and "False", including a missing key, leave the checkbox unchanged.
    if (remember == u"True"_s)
        cb1->setChecked(true);
    else if (remember == u"False"_s)
        cb1->setChecked(false);
    // All three fields are filled whether or not remembering is on. When it is off,
    // `rememberLogin` stored empty strings, so they come back empty.
    cxComboBox1->setEditText(ini.readString(LoginSection, u"FIRMA"_s));
    cxTextEdit1->setText(ini.readString(LoginSection, u"KULLANICI"_s));
    cxTextEdit2->setText(platform::decodePassword(ini.readString(LoginSection, u"SIFRE"_s)));
    // With remembering on, focus starts on "Tamam", where Enter signs in through the event filter.
    if (cb1->isChecked())
        cxButton1->setFocus();
}

void TFrm_Giris::refuse(const QString& text, QWidget* focus, bool errorIcon)
{
    MessageBox::show(this, text, u"Uyarı"_s, errorIcon ? MessageBox::Icon::Error : MessageBox::Icon::Warning);
    // Focus returns to the field that caused the refusal.
    focus->setFocus();
}

void TFrm_Giris::cxButton1Click()
{
    auto* registry = data::Frm_DataModule_Firma;
    fb::Dataset* users = registry->Tbl_Kullanicilar;
    fb::Dataset* firms = registry->Tbl_Firmalar;
    try {
        // Both tables are reopened so the checks see the rows as they are now. If reopening fails,
        // the dialog stays open.
        users->close();
        users->open();
        firms->close();
        firms->open();
    } catch (const fb::Error& e) {
        MessageBox::show(this, e.message(), u"Hata"_s, MessageBox::Icon::Error);
        return;
    }

    const QString firmCode = cxComboBox1->currentText();
    // The checks run in this order, and the first one that fails returns with its message.
    // Locating the firm leaves its row current, so `DATA_YOL` below comes from that firm.
    if (!firms->locate(u"FIRMA_KODU"_s, firmCode))
        return refuse(u"Firma kodu bulunamadı !"_s, cxComboBox1, false);
    if (cxTextEdit1->text().isEmpty())
        return refuse(u"Kullanıcı adını yazınız !"_s, cxTextEdit1, false);
    if (cxTextEdit2->text().isEmpty())
        return refuse(u"Şifreyi yazınız !"_s, cxTextEdit2, false);
    if (!users->locate(u"KULLANICI_ADI"_s, cxTextEdit1->text()))
        return refuse(u"Yanlış Kullanıcı Adı"_s, cxTextEdit1, true);
    // `users` is positioned on the located user by the line above, and the stored password is
    // compared as plain text with what was typed.
    if (users->field(u"SIFRE"_s).asString() != cxTextEdit2->text())
        return refuse(u"Yanlış Şifre"_s, cxTextEdit2, true);

    if (!openFirmDatabase(firms->field(u"DATA_YOL"_s).asString()))
        return;
    // The main window is created and shown before the login is stored and the dialog accepted. If
    // the firm database fails to open, the dialog stays open instead.
    auto* main = new TFRMANAFORM;
    main->show();
    rememberLogin();
    accept();
}

bool TFrm_Giris::openFirmDatabase(const QString& dataYol)
{
    try {
        data::Frm_DataModule->openFirm(firmDatabaseName(dataFolder_, dataYol));
    } catch (const fb::Error& e) {
        MessageBox::show(this, e.message(), u"Hata"_s, MessageBox::Icon::Error);
        return false;
    }
    return true;
}

void TFrm_Giris::rememberLogin()
{
    platform::IniFile ini(acilisFile());
    const bool remember = cb1->isChecked();
    // Creates the settings folder if needed, so the file can be written on first use.
    QDir().mkpath(settingsFolder());
    // The `&&` chain stops at the first failed write. When remembering is off, every key except
    // `ANIMSA` is overwritten with an empty string.
    const bool written =
        ini.writeString(LoginSection, u"ANIMSA"_s, remember ? u"True"_s : u"False"_s)
        && ini.writeString(LoginSection, u"FIRMA"_s, remember ? cxComboBox1->currentText() : QString())
        && ini.writeString(LoginSection, u"KULLANICI"_s, remember ? cxTextEdit1->text() : QString())
        && ini.writeString(LoginSection, u"SIFRE"_s, remember ? platform::encodePassword(cxTextEdit2->text()) : QString());
    // The sign-in has succeeded; a settings file that cannot be written only loses the remembered login.
    if (!written)
        MessageBox::warning(this, u"Giriş bilgileri hatırlanamadı:\n"_s + ini.errorString());
}

void TFrm_Giris::cxButton2Click()
{
    reject();
}

void TFrm_Giris::Label23Click()
{
    Desktop::openWeb(MakerWeb);
}

void TFrm_Giris::Label25Click()
{
    Desktop::openMail(MakerEmail, u"Tirvo Müvekkil Hesap Takip Sürüm 1.0.3"_s);
}

bool TFrm_Giris::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the mouse over either link label opens the web page or a mail, and the event is
    // consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label23) { Label23Click(); return true; }
        if (watched == Label25) { Label25Click(); return true; }
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter moves from field to field, Up and Down step between the user name and its neighbours,
    // and Enter in the password or on "Tamam" clicks "Tamam". Keys left unhandled, such as Down in
    // the combo box, go to the widget itself.
    if (watched == cxComboBox1 || watched == cxComboBox1->lineEdit()) {
        if (enter) { cxTextEdit1->setFocus(); return true; }
    } else if (watched == cxTextEdit1) {
        if (enter || key == Qt::Key_Down) { cxTextEdit2->setFocus(); return true; }
        if (key == Qt::Key_Up) { cxComboBox1->setFocus(); return true; }
    } else if (watched == cxTextEdit2) {
        if (key == Qt::Key_Up) { cxTextEdit1->setFocus(); return true; }
        if (enter) { cxButton1->click(); return true; }
    } else if (watched == cxButton1 && enter) {
        cxButton1->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace app
