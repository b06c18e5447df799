#pragma once
#include <QDialog>

class QPushButton;

namespace app {

// The about window: product, version and the maker's addresses.
class TFRMHAKKINDA : public QDialog
{
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget* parent = nullptr);
    ~TFRMHAKKINDA() override;

    QPushButton* cxButton1; // "Kapat"
};

extern TFRMHAKKINDA* FRMHAKKINDA;

// Creates the about window and shows it modally; it frees itself when closed.
void ShowHakkinda(QWidget* parent);

} // namespace app
