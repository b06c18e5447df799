#pragma once
#include <QDialog>
#include <QList>

class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace data { class FirmDatabase; }

namespace clients {

struct ImportPlan;

// "Excel'den Veri Al": new clients from the rows of a workbook's first sheet, with
// the columns, the rows and the group the user gives.
class ClientImportDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the window modally; true when it imported clients.
    static bool open(QWidget* parent, data::FirmDatabase& db);

public slots:
    void importClients(); // "Excel'den Aktar"

private:
    ClientImportDialog(data::FirmDatabase& db, QWidget* parent);
    QWidget* buildColumnEditors();
    QWidget* buildRowEditors();
    void fillGroups();
    ImportPlan plan(const QString& path) const;

    data::FirmDatabase& db_;
    QTreeWidget* groupTree_;
    QList<QSpinBox*> columnEdits_;
    QSpinBox* firstRowEdit_;
    QSpinBox* lastRowEdit_;
    QPushButton* importButton_;
    QPushButton* closeButton_;
};

} // namespace clients
