/*
 * Builds and runs "Dosya Kartı" on the case file record: one general tab of editors bound to DOSYA
 * fields and a notes tab. Three look-ups each sit beside a button that opens the matching list or
 * client window. After a client is picked, the record is posted and reopened for editing. Ticking
 * "Dosya kapandı mı ?" while the file's movements leave a balance asks before keeping the tick,
 * and puts back the earlier KAPANDI value if refused. After a save, the case file list and look-up
 * are refreshed where open.
 */
#include "casefiles/CaseFileDialog.h"
#include "kit/KeyboardOrder.h"

#include "clients/ClientDialog.h"
#include "data/FirmDatabase.h"
#include "references/ReferenceListDialog.h"

#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "text/TextFormat.h"
#include "widgets/BoundEditor.h"
#include "widgets/Caption.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace casefiles {

namespace {

// One name for KAPANDI, shared by the check box binding, the pressed handler and the restore in
// onClosedClicked.
const QString ClosedField = u"KAPANDI"_s;

// The main fields' captions are red; nothing enforces them.
QLabel* mainCaption(QLabel* label)
{
    label->setStyleSheet(u"color: red;"_s);
    return label;
}

} // namespace

CaseFileDialog::CaseFileDialog(data::FirmDatabase& db, kit::OpenedFrom from, QWidget* parent)
    : kit::RecordDialog(u"caseFileDialog"_s, u"Dosya Kartı"_s, *db.caseFiles.record, from, parent), db_(db)
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(u"pages"_s);
    pages_->setFocusPolicy(Qt::NoFocus);

    auto* general = new QWidget(pages_);
    auto* form = new QFormLayout(general);
    // Binds a text editor to `field` of the record and adds it with its caption as one form row;
    // `main` turns the caption red.
    auto text = [&](widgets::DBTextEdit*& editor, const QString& name, const QString& caption, const QString& field,
                    bool main = false) {
        editor = widgets::boundEditor<widgets::DBTextEdit>(general, name, &record(), field);
        QLabel* label = widgets::captionFor(editor, caption, general);
        form->addRow(main ? mainCaption(label) : label, editor);
    };
    // A look-up with the small button that adds to its list, outside the keyboard order.
    auto lookup = [&](widgets::DBLookupCombo*& combo, QPushButton*& button, const QString& name,
                      const QString& caption, const QString& field, fb::Dataset* list, const QString& listField,
                      const QString& buttonName, const QString& buttonHint) {
        // The combo takes all spare width (stretch 1) and the button sits at its right; every
        // look-up's caption is red.
        combo = widgets::boundLookup<widgets::DBLookupCombo>(general, name, &record(), field, list, listField);
        button = listButton(buttonName, buttonHint, general);
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        row->addWidget(button);
        form->addRow(mainCaption(widgets::captionFor(combo, caption, general)), row);
    };
    // A check box carries its own caption, so it fills a whole form row with no separate label.
    auto check = [&](widgets::DBCheckBox*& box, const QString& name, const QString& caption, const QString& field) {
        box = new widgets::DBCheckBox(caption, general);
        box->setObjectName(name);
        box->bind(&record(), field);
        form->addRow(box);
    };

    text(fileNumberEdit_, u"fileNumberEdit"_s, u"Dosya No :"_s, u"DOSYA_NO"_s, true);
    text(subjectEdit_, u"subjectEdit"_s, u"Konusu :"_s, u"KONUSU"_s, true);
    lookup(staffCombo_, staffButton_, u"staffCombo"_s, u"Personel :"_s, u"PERSONEL_ID"_s, db_.references.staff,
           u"ADI_UNVANI"_s, u"staffButton"_s, u"Personel Tanımları"_s);
    lookup(courtCombo_, courtsButton_, u"courtCombo"_s, u"Mahkeme/İcra :"_s, u"MAHKEME_ID"_s, db_.references.courts,
           u"MAHKEME"_s, u"courtsButton"_s, u"Mahkeme Tanımları"_s);
    lookup(clientCombo_, clientButton_, u"clientCombo"_s, u"Müvekkil :"_s, u"MUVEKKIL_ID"_s, db_.clients.lookup,
           u"ADI_UNVANI"_s, u"clientButton"_s, u"Yeni Müvekkil"_s);
    text(groupEdit_, u"groupEdit"_s, u"Müvekkil Grup :"_s, u"MUVEKKLI_GRUP"_s);
    groupEdit_->setEnabled(false); // shows the chosen client's group; never written
    text(addressEdit_, u"addressEdit"_s, u"Adres :"_s, u"ADRES"_s);
    text(contact1Edit_, u"contact1Edit"_s, u"Adı/Telefon 1 :"_s, u"ADI_TEL_1"_s);
    text(contact2Edit_, u"contact2Edit"_s, u"Adı/Telefon 2 :"_s, u"ADI_TEL_2"_s);
    text(customField1Edit_, u"customField1Edit"_s, u"Özel Alan 1 :"_s, u"OZEL_ALAN1"_s);
    text(customField2Edit_, u"customField2Edit"_s, u"Özel Alan 2 :"_s, u"OZEL_ALAN2"_s);
    text(referenceEdit_, u"referenceEdit"_s, u"Referans :"_s, u"REFERANS"_s);
    check(agreementCheck_, u"agreementCheck"_s, u"Ücret Sözleşmesi"_s, u"SOZLESME_VAR"_s);
    text(agreementNumberEdit_, u"agreementNumberEdit"_s, u"      Sözleşme No :"_s, u"SOZLESME_NO"_s);
    check(receiptCheck_, u"receiptCheck"_s, u"Serbest Meslek Makbuzu Kesildi"_s, u"SMM"_s);
    check(closedCheck_, u"closedCheck"_s, u"Dosya kapandı mı ?"_s, ClosedField);
    closedCheck_->setStyleSheet(u"color: red; font-weight: bold;"_s);
    pages_->addTab(general, u"Genel Bilgiler"_s);

    // The notes page is bound to NOTLAR and added after "Genel Bilgiler", so it is the second tab.
    notesEdit_ = addNotesPage(pages_, u"NOTLAR"_s);
    content()->addWidget(pages_);

    // Keyboard order: the editors top to bottom (the group is shown only), then "Kaydet".
    kit::setKeyboardOrder({fileNumberEdit_, subjectEdit_, staffCombo_, courtCombo_, clientCombo_, addressEdit_,
                      contact1Edit_, contact2Edit_, customField1Edit_, customField2Edit_, referenceEdit_,
                      agreementCheck_, agreementNumberEdit_, receiptCheck_, closedCheck_, saveButton()});

    connect(staffButton_, &QPushButton::clicked, this, &CaseFileDialog::editStaff);
    connect(courtsButton_, &QPushButton::clicked, this, &CaseFileDialog::editCourts);
    connect(clientButton_, &QPushButton::clicked, this, &CaseFileDialog::addClient);
    // After the combo's own handler, which has written the key into the record.
    connect(clientCombo_, &QComboBox::activated, this, &CaseFileDialog::onClientChosen);
    // pressed is emitted before clicked, so this keeps KAPANDI as it stood before the click. When
    // the record is not open, it stays an invalid QVariant.
    connect(closedCheck_, &QCheckBox::pressed, this,
            [this] { closedBeforeClick_ = record().isOpen() ? record().field(ClosedField).value() : QVariant(); });
    connect(closedCheck_, &QCheckBox::clicked, this, &CaseFileDialog::onClosedClicked);
    finishLayout();
    resize(520, 560);
}

void CaseFileDialog::showFirstPage()
{
    pages_->setCurrentIndex(0);
}

QWidget* CaseFileDialog::firstEditor() const
{
    return fileNumberEdit_;
}

// These are the three lists that the look-up combos read their captions from.
void CaseFileDialog::openLookups()
{
    db_.references.staff->open();
    db_.references.courts->open();
    db_.clients.lookup->open();
}

void CaseFileDialog::refreshAfterSave()
{
    // A list that is not open is left closed; only open ones are refreshed.
    for (fb::Dataset* list : {db_.caseFiles.list, db_.caseFiles.lookup})
        if (list->isOpen())
            list->refresh();
}

void CaseFileDialog::onClientChosen()
{
    fb::Dataset& file = record();
    // Nothing is written when the record is closed or cannot be modified.
    if (!file.isOpen() || !file.canModify())
        return;
    // edit then post stores the pending choice; the second edit leaves the record editing again,
    // so the user can go on typing.
    file.edit();
    file.post();
    file.edit();
}

qint64 CaseFileDialog::balance() const
{
    // The sum runs over the movement rows of this file's ID, and borcu minus alacagi is scaled by
    // 100 before the bigint cast. So 150.25 owed and 100.00 paid give 5025. With no movements,
    // coalesce gives 0; a fetch with no row gives 0 too.
    fb::Statement sum(db_.database, db_.listTransaction);
    sum.setSql(u"select cast(coalesce(sum(borcu-alacagi),0) * 100 as bigint) from dosya_hareket "
               u"where dosya_id = :ID"_s);
    sum.setParam(0, record().field(u"ID"_s).asInt64());
    sum.execute();
    const qint64 cents = sum.fetch() ? sum.value(0).toLongLong() : 0;
    sum.close();
    db_.listTransaction->endIfOnlyRead();
    return cents;
}

void CaseFileDialog::onClosedClicked(bool checked)
{
    // Unticking, or a click while the record is not being edited, never asks.
    if (!checked || !record().isEditing())
        return;
    const qint64 cents = balance();
    if (cents == 0)
        return;
    // A positive balance is called "borç" and a negative one "alacak". The amount is formatted
    // without its sign, so -5025 is shown as the amount of 5025 with "alacak".
    const QString side = cents > 0 ? u"borç"_s : u"alacak"_s;
    const QString question = u"Dosyanın bakiyesi %1 TL %2. Yine de kapatılsın mı?"_s
                                 .arg(platform::formatMoney(cents > 0 ? cents : -cents), side);
    // Confirming keeps the tick; refusing writes back the value saved at press time and unticks
    // the box.
    if (widgets::MessageBox::confirm(this, question))
        return;
    record().field(ClosedField).setValue(closedBeforeClick_);
    closedCheck_->setChecked(false);
}

void CaseFileDialog::editStaff()
{
    references::ReferenceListDialog::open(this, db_, references::ReferenceList::Staff, kit::OpenedFrom::RecordWindow);
}

void CaseFileDialog::editCourts()
{
    references::ReferenceListDialog::open(this, db_, references::ReferenceList::Courts,
                                          kit::OpenedFrom::RecordWindow);
}

void CaseFileDialog::addClient()
{
    clients::ClientDialog::open(this, db_, kit::RecordMode::New, 0, kit::OpenedFrom::RecordWindow);
}

void CaseFileDialog::open(QWidget* parent, data::FirmDatabase& db, kit::RecordMode mode, qint64 key,
                          kit::OpenedFrom from)
{
    // A new dialog is built for each call and handed to runModal with the mode and key.
    runModal(new CaseFileDialog(db, from, parent), mode, key);
}

} // namespace casefiles
