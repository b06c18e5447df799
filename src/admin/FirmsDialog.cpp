/*
 * Keeps the installation's firm rows and gives each newly added firm a database of its own while a
 * save is in progress. Adding and changing go through the base class; refusalOfCurrent requires a
 * firm code that no other firm holds. The base save calls the hooks in order. beforeCommit makes
 * one database per added firm and writes its name into DATA_YOL. commitFailed removes those
 * databases, and afterCommit finishes them. created_ carries the names made in one save across
 * these three hooks, and dataFolder_ is read again on every show.
 */
#include "admin/FirmsDialog.h"

#include "data/DataFolder.h"
#include "data/NewFirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/ProgramPaths.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "widgets/BoundEditor.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <utility>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace admin {

// The default clock returns the current time; since the member is a static std::function, every
// FirmsDialog uses whatever it is set to.
std::function<QDateTime()> FirmsDialog::clock = [] { return QDateTime::currentDateTime(); };

void FirmsDialog::open(QWidget* parent, data::RegistryDatabase& registry)
{
    // Not deleted here: the base constructor sets WA_DeleteOnClose, so closing the dialog deletes
    // it.
    auto* dialog = new FirmsDialog(registry, parent);
    dialog->exec();
}

FirmsDialog::FirmsDialog(data::RegistryDatabase& registry, QWidget* parent)
    : RegistryListDialog(registry, registry.firms,
                         {u"firmsDialog"_s,
                          u"Firma Bilgisi"_s,
                          u"Firma Listesi"_s,
                          u"Firma Tanımları"_s,
                          {{u"Firma Kodu"_s, u"FIRMA_KODU"_s},
                           {u"Firma Ünvanı"_s, u"UNVANI"_s},
                           {u"Veri Tabanı Adı"_s, u"DATA_YOL"_s}},
                          QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon),
                          QApplication::palette().color(QPalette::Button)},
                         parent)
{
    addButton_ = addListButton(u"addButton"_s, u"Firma Ekle"_s);
    changeButton_ = addListButton(u"changeButton"_s, u"Firma Değiştir"_s);
    connect(addButton_, &QPushButton::clicked, this, &FirmsDialog::addFirm);
    connect(changeButton_, &QPushButton::clicked, this, &FirmsDialog::changeFirm);

    auto* note = new QLabel(u"Uyarı : Firma Kodunu boş bırakmayınız."_s);
    note->setObjectName(u"note"_s);
    note->setStyleSheet(u"font-weight: bold;"_s);
    addDefinitionNote(note);

    // Made without a parent; addEditor moves it into the definition form.
    codeEdit_ = widgets::boundEditor<widgets::DBTextEdit>(nullptr, u"codeEdit"_s, dataset_, u"FIRMA_KODU"_s);
    addEditor(codeEdit_, u"Firma Kodu"_s, Qt::darkRed);
    titleEdit_ = widgets::boundEditor<widgets::DBTextEdit>(nullptr, u"titleEdit"_s, dataset_, u"UNVANI"_s);
    addEditor(titleEdit_, u"Firma Ünvanı"_s, palette().color(QPalette::WindowText));
    // Named by the program when the firm is saved; shown, never typed into.
    databaseNameEdit_ = widgets::boundEditor<widgets::DBTextEdit>(nullptr, u"databaseNameEdit"_s, dataset_, u"DATA_YOL"_s);
    // Disabled because beforeCommit writes DATA_YOL itself; a name typed here would be overwritten
    // on save.
    databaseNameEdit_->setEnabled(false);
    addEditor(databaseNameEdit_, u"Veri Tabanı Adı"_s, Qt::gray);
}

void FirmsDialog::showEvent(QShowEvent* event)
{
    // Read afresh each time, so a data folder moved meanwhile is the one the new firm goes to.
    dataFolder_ = data::readDataFolderSetting(kit::settingsFolder());
    // Called after dataFolder_ is set, because the base showEvent opens the dataset on the first
    // show.
    RegistryListDialog::showEvent(event);
}

void FirmsDialog::addFirm()
{
    addRecord();
}

void FirmsDialog::changeFirm()
{
    changeRecord(u"Değiştirilecek firma kaydı bulunamadı !"_s);
}

QString FirmsDialog::refusalOfCurrent()
{
    // The base class calls this once for the current row and once for each added row, each time
    // with that row made current, so the field reads the row being checked.
    const QString code = dataset_->field(u"FIRMA_KODU"_s).asString();
    if (code.isEmpty())
        return u"Firma kodu boş bırakılamaz"_s;
    // The sign-in finds a firm by its code: a second firm of the same code could never be reached.
    if (codeHeldByAnotherFirm(code))
        return u"\"%1\" firma kodu başka bir firmada kullanılıyor !\nHer firmaya ayrı bir kod veriniz."_s.arg(code);
    return {};
}

bool FirmsDialog::codeHeldByAnotherFirm(const QString& code)
{
    // Compared as the registry's unique constraint compares (trailing blanks do not count).
    fb::Statement count(registry_.database, registry_.transaction);
    count.setSql(u"select count(*) from FIRMA_TANIM where FIRMA_KODU = ? and ID <> ?"_s);
    count.setParam(0, code);
    // Excludes the checked row itself. Example: firm ID 5 with code "A" does not count against
    // itself, but a firm ID 8 with "A" makes the count 1. The query runs in registry_.transaction,
    // so it sees rows that transaction has written but not yet committed.
    count.setParam(1, currentKey());
    count.execute();
    count.fetch();
    // count(*) always returns exactly one row, so the result of fetch is not checked.
    const bool taken = count.value(0).toLongLong() > 0;
    count.close();
    return taken;
}

// Every firm added since the last save gets its database now, all or none: the firm rows are
// committed only when each of them has one.
bool FirmsDialog::beforeCommit()
{
    // Taken in the order the firms were added, so firms[i] is paired with created_[i] below.
    const QList<qint64> firms = addedKeys();
    created_.clear(); // those of an earlier save are committed with their firms
    try {
        // Runs before any new database is made in this save, and is passed the names already
        // registered in FIRMA_TANIM.
        data::clearUnfinishedFirmDatabases(dataFolder_, registeredDatabases());
        // One database is made per pass. If the third of three creations throws, created_ holds
        // the two already made, and the catch below removes both.
        while (created_.size() < firms.size())
            created_.append(data::createNewFirmDatabase(dataFolder_, clock()));
    } catch (const fb::Error& e) {
        // Returning false stops the save before the commit, so the firm rows stay written but
        // uncommitted and the window stays in edit mode.
        removeCreatedDatabases();
        MessageBox::warning(this, u"Firma kaydedilmedi.\n\n"_s + e.message());
        return false;
    }
    try {
        const qint64 current = currentKey();
        // Example: with added firms [12, 15], firm 12 gets created_[0] and firm 15 gets
        // created_[1]. Each row is edited and posted so its name is written in the transaction
        // that is about to commit.
        for (qsizetype i = 0; i < firms.size(); ++i) {
            dataset_->locateKey(firms[i]);
            dataset_->edit();
            dataset_->field(u"DATA_YOL"_s).setString(created_[i]);
            dataset_->post();
        }
        // Puts the user back on the row they were on before the loop moved the cursor.
        dataset_->locateKey(current);
    } catch (...) {
        removeCreatedDatabases();
        throw;
    }
    return true;
}

void FirmsDialog::commitFailed()
{
    // Empties created_ too, so the next save starts with nothing to remove.
    removeCreatedDatabases();
}

void FirmsDialog::afterCommit()
{
    // created_ is emptied before the databases are finished, so none of them can be removed later
    // as part of a failed save.
    const QStringList committed = std::exchange(created_, {});
    for (const QString& dataYol : committed)
        data::finishNewFirmDatabase(dataFolder_, dataYol);
}

QStringList FirmsDialog::registeredDatabases()
{
    fb::Statement read(registry_.database, registry_.transaction);
    read.setSql(u"select DATA_YOL from FIRMA_TANIM where DATA_YOL is not null"_s);
    read.execute();
    QStringList names;
    while (read.fetch())
        names.append(read.value(0).toString().trimmed());
    return names;
}

void FirmsDialog::removeCreatedDatabases()
{
    for (const QString& dataYol : std::as_const(created_))
        data::removeNewFirmDatabase(dataFolder_, dataYol);
    // Cleared so that calling this again removes nothing a second time.
    created_.clear();
}

} // namespace admin
