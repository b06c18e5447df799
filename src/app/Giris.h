#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The login window: firm code, user name and password, the remembered login, and the
// registry and firm connections it opens.
class TFrm_Giris : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Giris(QWidget* parent = nullptr);
    ~TFrm_Giris() override;

    // True when showing failed (no data folder, registry not reachable); the program ends.
    bool startFailed() const { return startFailed_; }
    const QString& dataFolder() const { return dataFolder_; }

    // --- handlers
    void FormCreate();
    void FormShow();
    void cxButton1Click();
    void cxButton2Click();
    void Label23Click();
    void Label25Click();

    QComboBox* cxComboBox1;  // "Firma Kodu :"
    QLineEdit* cxTextEdit1;  // "Kullanıcı Adı:"
    QLineEdit* cxTextEdit2;  // "Şifre :"
    QCheckBox* cb1;          // "Kullanıcı Bilgilerini Anımsa "
    QLabel* Label23;         // web link
    QLabel* Label25;         // e-mail link
    QPushButton* cxButton1;  // "&Tamam"
    QPushButton* cxButton2;  // "İ&ptal"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    bool openRegistry();
    void applyRememberedLogin();
    bool openFirmDatabase(const QString& dataYol);
    void rememberLogin();
    void refuse(const QString& text, QWidget* focus, bool errorIcon);

    QString dataFolder_;
    bool startFailed_ = false;
    bool shown_ = false;
};

extern TFrm_Giris* Frm_Giris;

// The firm database file of a DATA_YOL: "<folder>/<DATA_YOL>.Fdb", or the file of that name
// in another letter case where the file system tells them apart (the firm window writes ".FDB").
QString firmDatabaseName(const QString& dataFolder, const QString& dataYol);

} // namespace app
