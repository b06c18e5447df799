#pragma once
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class FirmDatabase;
class RegistryDatabase;
}

namespace shell {

class MainWindow;

// The login window: firm code, user name and password, the remembered login, and the
// registry and firm connections it opens. A successful sign-in creates and shows the main window.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    LoginDialog(data::RegistryDatabase& registry, data::FirmDatabase& db, QWidget* parent = nullptr);
    ~LoginDialog() override;

    // True when showing failed (no data folder, registry not reachable); the program ends.
    bool startFailed() const { return startFailed_; }
    const QString& dataFolder() const { return dataFolder_; }
    // The main window that a successful sign-in opened, if any.
    MainWindow* mainWindow() const { return mainWindow_; }

public slots:
    void signIn();        // "Tamam"
    void openMakerWeb();  // the web address
    void writeToMaker();  // the e-mail address

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void prepareForUser();
    void showCapsLockState();
    bool openRegistry();
    void applyRememberedLogin();
    bool openFirmDatabase(const QString& dataYol);
    void rememberLogin();
    void refuse(const QString& text, QWidget* focus, bool errorIcon);

    data::RegistryDatabase& registry_;
    data::FirmDatabase& db_;
    QComboBox* firmCodeCombo_;
    QLineEdit* userNameEdit_;
    QLineEdit* passwordEdit_;
    QCheckBox* rememberCheck_;
    QLabel* capsLockLabel_;
    QLabel* webLink_;
    QLabel* mailLink_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPointer<MainWindow> mainWindow_;

    QString dataFolder_;
    bool startFailed_ = false;
    bool shown_ = false;
};

} // namespace shell
