#pragma once
#include <QDialog>

class QPushButton;

namespace shell {

// The about window: product, version and the maker's addresses.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // Creates the window and shows it modally; it frees itself when closed.
    static void open(QWidget* parent);

private:
    explicit AboutDialog(QWidget* parent);

    QPushButton* closeButton_;
};

} // namespace shell
