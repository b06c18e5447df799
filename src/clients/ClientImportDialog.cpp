/*
 * Collects an import plan and drives ClientImport. The user picks a client group in the tree, a
 * sheet column for each import field and a row range; the import button then asks for a file,
 * opens it with excel::openSheet, builds the plan and a ClientImport, and stops with a message on
 * a refusal or on zero client rows. Over-long cells are cut only after the user agrees, the rows
 * are written under a modal progress dialog and the outcome is reported. The dialog is accepted
 * only after an import that committed, and open() returns whether it was accepted.
 */
#include "clients/ClientImportDialog.h"
#include "clients/ClientImport.h"
#include "kit/KeyboardOrder.h"

#include "data/FirmDatabase.h"
#include "excel/SheetReader.h"
#include "fb/Dataset.h"
#include "widgets/BusyCursor.h"
#include "widgets/Caption.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace clients {

namespace {

// Excel's last row: larger numbers name no cell of any workbook. Columns go as far as the
// readers take a sheet.
constexpr int MaxSheetRows = 1048576;

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Each box starts at its minimum, so column boxes start at -1 (not imported) and row boxes at 1.
QSpinBox* numberEdit(const QString& name, int minimum, int maximum, QWidget* parent)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(minimum, maximum);
    edit->setValue(minimum);
    edit->setMinimumWidth(70);
    return edit;
}

QString overlongQuestion(const OverlongCells& cells)
{
    // E.g. count 3, row 5, Adres, 140 characters and a limit of 100 read "3 hücre … (ilk: satır 5,
    // Adres, 140 karakter; en çok 100)".
    return u"%1 hücre alan uzunluğunu aşıyor (ilk: satır %2, %3, %4 karakter; en çok %5). "
           u"Kısaltılarak aktarılsın mı?"_s.arg(cells.count)
        .arg(cells.row)
        .arg(cells.caption)
        .arg(cells.length)
        .arg(cells.maxLength);
}

// How many rows were read, where the sheet ended and how many rows were skipped as blank.
QString rowsSummary(const ImportCheck& check, const ImportPlan& plan)
{
    QStringList lines;
    // rowsRead() is 0 when the clipped last row falls before the first, which gives the "Hiç satır
    // okunmadı." line.
    if (check.rowsRead() > 0)
        lines << u"%1 satır okundu (%2-%3)."_s.arg(check.rowsRead()).arg(check.firstRow).arg(check.lastRow);
    else
        lines << u"Hiç satır okunmadı."_s;
    // Reported only when the plan's range is non-empty and runs past the sheet's last text row.
    if (plan.lastRow >= plan.firstRow && plan.lastRow > check.sheetLastRow) {
        // The unread part starts after the sheet's end but not before the plan's first row: plan
        // 2–500 on a sheet ending at 120 gives 121–500, plan 200–500 gives 200–500, and an empty
        // sheet (0) gives 2–500 after "Sayfa boş.".
        const int from = std::max(plan.firstRow, check.sheetLastRow + 1);
        lines << (check.sheetLastRow == 0 ? u"Sayfa boş."_s : u"Sayfa %1. satırda bitiyor;"_s.arg(check.sheetLastRow))
                     + u" %1-%2 arası satırlar okunmadı."_s.arg(from).arg(plan.lastRow);
    }
    if (check.blankRows > 0)
        lines << u"Aktarılacak kolonlarının hepsi boş olan %1 satır atlandı."_s.arg(check.blankRows);
    return lines.join(u'\n');
}

} // namespace

bool ClientImportDialog::open(QWidget* parent, data::FirmDatabase& db)
{
    ClientImportDialog dialog(db, parent);
    // accept() is called only after a committed import; the close button rejects.
    return dialog.exec() == QDialog::Accepted;
}

ClientImportDialog::ClientImportDialog(data::FirmDatabase& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(u"clientImportDialog"_s);
    setWindowTitle(u"Excel'den Veri Al"_s);

    groupTree_ = new QTreeWidget(this);
    groupTree_->setObjectName(u"groupTree"_s);
    groupTree_->setColumnCount(1);
    groupTree_->setHeaderLabels({u"Aktarım yapılacak müvekkil grubu seçiniz."_s});
    groupTree_->setRootIsDecorated(false);
    groupTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupTree_->setMinimumWidth(230);
    // Groups are loaded before the layout is built, and the first one becomes current.
    fillGroups();

    auto* editors = new QVBoxLayout;
    editors->addWidget(boldLabel(u"Aktarım yapılacak alanların Excel'deki  Kolon numaralarını giriniz :"_s, this));
    editors->addWidget(buildColumnEditors());
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    editors->addWidget(line);
    editors->addWidget(buildRowEditors());
    editors->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(groupTree_);
    top->addLayout(editors, 1);

    importButton_ = new QPushButton(u"Excel'den Aktar"_s, this);
    importButton_->setObjectName(u"importButton"_s);
    importButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(u"Kapat"_s, this);
    closeButton_->setObjectName(u"closeButton"_s);
    closeButton_->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(boldLabel(u"Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."_s, this), 1);
    bottom->addWidget(importButton_);
    bottom->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Tab moves through the ten column boxes in field order, then the first and last row boxes;
    // the group tree and the buttons stay out of this chain.
    QList<QWidget*> keyboardOrder(columnEdits_.begin(), columnEdits_.end());
    keyboardOrder << firstRowEdit_ << lastRowEdit_;
    kit::setKeyboardOrder(keyboardOrder);
    groupTree_->setFocus();

    connect(importButton_, &QPushButton::clicked, this, &ClientImportDialog::importClients);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Two columns of five: name to GSM on the left, TC number to notes on the right.
QWidget* ClientImportDialog::buildColumnEditors()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<ImportField>& fields = importFields();
    // Rounds up: ten fields give five per grid column, fields 0–4 in grid columns 0–1 and 5–9 in
    // grid columns 2–3; an odd count would put the extra one on the left.
    const int perColumn = int(fields.size() + 1) / 2;
    for (int i = 0; i < fields.size(); ++i) {
        // The range allows -1 and 0, both of which ClientImport treats as not imported; each name
        // comes from the role, e.g. taxOfficeColumnEdit.
        QSpinBox* edit = numberEdit(fields[i].role + u"ColumnEdit"_s, -1, excel::MaxSheetColumns, box);
        columnEdits_ << edit;
        const int row = i % perColumn;
        const int column = (i / perColumn) * 2;
        grid->addWidget(widgets::captionFor(edit, fields[i].caption + u" Kolon No :"_s, box), row, column,
                        Qt::AlignRight);
        grid->addWidget(edit, row, column + 1);
    }
    return box;
}

QWidget* ClientImportDialog::buildRowEditors()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // A last row below the first is allowed here; ClientImport then reads no rows and
    // importClients reports that nothing was imported.
    firstRowEdit_ = numberEdit(u"firstRowEdit"_s, 1, MaxSheetRows, box);
    lastRowEdit_ = numberEdit(u"lastRowEdit"_s, 1, MaxSheetRows, box);
    for (auto [edit, caption] : {std::pair{firstRowEdit_, u"Aktarım Yapılacak \nBaşlanğıç Satır No :"_s},
                                 std::pair{lastRowEdit_, u"Aktarım Yapılacak\nBitiş Satır No :"_s}}) {
        row->addWidget(widgets::captionFor(edit, caption, box));
        edit->setAccessibleName(edit->accessibleName().simplified()); // one line for screen readers
        row->addWidget(edit);
    }
    row->addStretch();
    return box;
}

// The client groups in the order they were made; the first is chosen.
void ClientImportDialog::fillGroups()
{
    fb::Dataset* groups = db_.clients.groups;
    // Opens the shared groups dataset only if it is closed, and leaves it open afterwards.
    if (!groups->isOpen())
        groups->open();
    const int idColumn = groups->fieldIndex(u"ID"_s);
    const int nameColumn = groups->fieldIndex(u"MUVEKKLI_GRUP"_s);
    QList<std::pair<qint64, QString>> entries;
    for (int row = 0; row < groups->rowCount(); ++row)
        entries.append({groups->value(row, idColumn).toLongLong(), groups->value(row, nameColumn).toString()});
    // Pairs sort by ID first, so groups appear in ascending ID order, with the name only breaking
    // ties.
    std::sort(entries.begin(), entries.end());
    // Every entry is a group without sub-groups; each shows the folder picture of one.
    const QIcon picture = style()->standardIcon(QStyle::SP_DirIcon);
    for (const auto& [id, name] : entries) {
        auto* item = new QTreeWidgetItem(groupTree_, {name});
        item->setIcon(0, picture);
        item->setData(0, Qt::UserRole, id);
    }
    // With no groups topLevelItem(0) is null, nothing is current and plan() falls back to group 0.
    groupTree_->setCurrentItem(groupTree_->topLevelItem(0));
}

ImportPlan ClientImportDialog::plan(const QString& path) const
{
    ImportPlan plan;
    // Only the file name, without folders, goes into the messages.
    plan.fileName = QFileInfo(path).fileName();
    // columnEdits_ was filled in importFields() order, so sheetColumns lines up with the field
    // indices.
    for (const QSpinBox* edit : columnEdits_)
        plan.sheetColumns << edit->value();
    plan.firstRow = firstRowEdit_->value();
    plan.lastRow = lastRowEdit_->value();
    const QTreeWidgetItem* group = groupTree_->currentItem();
    plan.group = group ? group->data(0, Qt::UserRole).toLongLong() : 0;
    return plan;
}

void ClientImportDialog::importClients()
{
    // A first-row box left blank stops the import before any file is asked for.
    if (firstRowEdit_->cleanText().isEmpty() || firstRowEdit_->value() < 1) {
        MessageBox::show(this, u"Aktarım Yapılacak Kayıt Sayısını Seçiniz !"_s, QString(), MessageBox::Icon::Warning);
        return;
    }
    const QString path =
        widgets::FileDialog::getOpenFileName(this, u"Excel Dosyaları (*.xls *.xlsx)|*.xls *.xlsx"_s).fileName;
    // An empty path, as when the file dialog is dismissed, ends without a message.
    if (path.isEmpty())
        return;

    QString error;
    std::unique_ptr<excel::SheetReader> sheet;
    {
        // The busy cursor covers only the opening of the sheet and ends with this block.
        widgets::BusyCursor busy;
        sheet = excel::openSheet(path, error);
    }
    if (!sheet) {
        MessageBox::error(this, u"«%1» okunamadı; hiçbir müvekkil eklenmedi.\n\n%2"_s.arg(QFileInfo(path).fileName(), error));
        return;
    }

    const ImportPlan importPlan = plan(path);
    // Building the import already queries MUVEKKIL for column lengths and scans every planned row.
    ClientImport import(db_, *sheet, importPlan);
    // A refusal is shown before anything else is asked or written.
    if (const QString refusal = import.refusal(); !refusal.isEmpty()) {
        MessageBox::error(this, refusal);
        return;
    }
    const ImportCheck& check = import.check();
    // Covers an empty sheet, an inverted range and a range of only blank rows, with rowsSummary
    // saying which.
    if (check.clientRows() == 0) {
        MessageBox::warning(this, u"«%1» içinde aktarılacak dolu satır yok; hiçbir müvekkil eklenmedi.\n\n%2"_s.arg(
                                      importPlan.fileName, rowsSummary(check, importPlan)));
        return;
    }
    const OverlongCells& overlong = check.overlong;
    if (overlong.count > 0) {
        // Declining drops the whole import; agreeing makes run() cut each over-long text to its
        // column.
        if (!MessageBox::confirm(this, overlongQuestion(overlong)))
            return;
        import.setCutOverlong(true);
    }

    // The maximum equals the client rows and run() reports 0 through that count, so the bar fills
    // only when the last row is written.
    QProgressDialog progress(u"Müvekkiller aktarılıyor…"_s, u"İptal"_s, 0, check.clientRows(), this);
    progress.setObjectName(u"importProgress"_s);
    progress.setWindowTitle(windowTitle());
    // Window-modal with no minimum duration, so the bar shows at once and input to this dialog
    // waits until it closes.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    ClientImport::Outcome outcome;
    {
        widgets::BusyCursor busy;
        outcome = import.run([&progress](int rowsDone) {
            // For a window-modal progress dialog setValue processes pending events, so a click on
            // İptal is seen by wasCanceled; returning false makes run() roll back.
            progress.setValue(rowsDone);
            return !progress.wasCanceled();
        });
    }
    // Hides the progress dialog before the result message appears.
    progress.reset();

    switch (outcome) {
    case ClientImport::Outcome::Imported:
        MessageBox::information(this, u"Aktarım İşlemi Tamamlandı.\n\n%1 müvekkil eklendi.\n%2"_s.arg(
                                          check.clientRows()).arg(rowsSummary(check, importPlan)));
        // Only a committed import closes the dialog as accepted; after a cancel or failure it
        // stays open with its settings for another attempt.
        accept();
        break;
    case ClientImport::Outcome::Cancelled:
        MessageBox::information(this, u"Aktarım iptal edildi; bu aktarımdan hiçbir müvekkil eklenmedi."_s);
        break;
    case ClientImport::Outcome::Failed:
        MessageBox::error(this, import.failure());
        break;
    }
}

} // namespace clients
