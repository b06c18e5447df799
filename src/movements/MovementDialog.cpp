/*
 * Builds and runs the modal window that books or edits one movement record, with every editor
 * bound to a field of record(). The base RecordDialog drives the window through overrides that
 * open the look-up lists, confirm before saving, keep the last date, pre-fill a new row and
 * refresh the lists afterwards. Choosing a client or a case file stores the row and puts it back
 * into edit at once, so the shown court and subject follow the keys. Small buttons beside the
 * look-ups open the reference lists, or a new client or case file, from this record window.
 */
#include "movements/MovementDialog.h"
#include "kit/KeyboardOrder.h"

#include "casefiles/CaseFileDialog.h"
#include "clients/ClientDialog.h"
#include "data/FirmDatabase.h"
#include "references/ReferenceListDialog.h"

#include "widgets/BoundEditor.h"
#include "widgets/Caption.h"
#include "widgets/DBCurrencyEdit.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBImageCombo.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace movements {

namespace {

// Each entry is both the stored ODEME_SEKLI value and the caption the combo shows.
const QStringList PaymentForms{u"FATURA"_s, u"NAKİT"_s,       u"DEKONT"_s,     u"ÇEK"_s,
                               u"SENET"_s,  u"KREDİ KARTI"_s, u"AÇIK HESAP"_s, u"DİĞER"_s};

} // namespace

MovementDialog::MovementDialog(data::FirmDatabase& db, QWidget* parent)
    : kit::RecordDialog(u"movementDialog"_s, u"Dosya İşlemleri"_s, *db.movements.record, kit::OpenedFrom::Menu,
                        parent),
      db_(db)
{
    // One tab holds the whole form, and the tab strip itself takes no focus.
    auto* pages = new QTabWidget(this);
    pages->setObjectName(u"pages"_s);
    pages->setFocusPolicy(Qt::NoFocus);
    auto* general = new QWidget(pages);
    auto* form = new QFormLayout(general);
    fb::Dataset* movement = &record();

    // One row of the form: the caption (red where the value matters most), the editor and, for
    // a look-up, the small button that opens its list's window.
    auto addRow = [&](QWidget* editor, const QString& caption, bool important, QPushButton* button = nullptr) {
        // The caption is always bold; a true `important` also turns it red.
        QLabel* label = widgets::captionFor(editor, caption, general);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        if (important)
            label->setStyleSheet(u"color: #c00000;"_s);
        if (!button) {
            form->addRow(label, editor);
            return;
        }
        auto* line = new QHBoxLayout;
        line->addWidget(editor, 1);
        line->addWidget(button);
        form->addRow(label, line);
    };
    // The button's clicked signal calls a member slot of this dialog.
    auto smallButton = [&](const QString& name, const QString& tip, void (MovementDialog::*slot)()) {
        QPushButton* b = listButton(name, tip, general);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The combo writes `field` of the movement and lists `list`, showing its `shown` column.
    auto lookup = [&](const QString& name, fb::Dataset* list, const QString& shown, const QString& field) {
        return widgets::boundLookup<widgets::DBLookupCombo>(general, name, movement, field, list, shown);
    };
    auto text = [&](const QString& name, const QString& field) {
        return widgets::boundEditor<widgets::DBTextEdit>(general, name, movement, field);
    };

    dateEdit_ = widgets::boundEditor<widgets::DBDateEdit>(general, u"dateEdit"_s, movement, u"TARIH"_s);
    addRow(dateEdit_, u"Tarih :"_s, false);
    documentNumberEdit_ = text(u"documentNumberEdit"_s, u"EVRAK_NO"_s);
    addRow(documentNumberEdit_, u"Evrak No :"_s, false);
    // Type and action store the visible name itself, while client, case file and staff store an id
    // and show a name.
    typeCombo_ = lookup(u"typeCombo"_s, db.references.movementTypes, u"ISLEM_TURU"_s, u"ISLEM_TURU"_s);
    addRow(typeCombo_, u"İşlem Türü :"_s, true,
           smallButton(u"movementTypesButton"_s, u"İşlem Türü Tanımları"_s, &MovementDialog::editMovementTypes));
    actionCombo_ = lookup(u"actionCombo"_s, db.references.actionTypes, u"ISLEM_TURU_DETAY"_s, u"ISLEM_TURU_DETAY"_s);
    addRow(actionCombo_, u"Yapılan İşlem :"_s, false,
           smallButton(u"actionTypesButton"_s, u"Yapılan İşlem Tanımları"_s, &MovementDialog::editActionTypes));
    clientCombo_ = lookup(u"clientCombo"_s, db.clients.lookup, u"ADI_UNVANI"_s, u"MUVEKKIL_ID"_s);
    addRow(clientCombo_, u"Müvekkil :"_s, true,
           smallButton(u"newClientButton"_s, u"Yeni Müvekkil"_s, &MovementDialog::addClient));
    caseFileCombo_ = lookup(u"caseFileCombo"_s, db.caseFiles.lookup, u"DOSYA_NO"_s, u"DOSYA_ID"_s);
    addRow(caseFileCombo_, u"Dosya :"_s, true,
           smallButton(u"newCaseFileButton"_s, u"Yeni Dosya"_s, &MovementDialog::addCaseFile));
    // Court and subject are disabled and left out of the keyboard order, because they only display
    // what the chosen case file brings in.
    courtEdit_ = text(u"courtEdit"_s, u"MAHKEME"_s);
    courtEdit_->setEnabled(false);
    addRow(courtEdit_, u"Mahkeme :"_s, false);
    subjectEdit_ = text(u"subjectEdit"_s, u"KONUSU"_s);
    subjectEdit_->setEnabled(false);
    addRow(subjectEdit_, u"Konusu :"_s, false);
    for (QWidget* shown : {static_cast<QWidget*>(courtEdit_), static_cast<QWidget*>(subjectEdit_)}) {
        QPalette p = shown->palette(); // disabled, in the normal text colour
        // A disabled editor normally greys its text, so the active text colour is copied into the
        // disabled state to keep it readable.
        p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
        shown->setPalette(p);
    }
    staffCombo_ = lookup(u"staffCombo"_s, db.references.staff, u"ADI_UNVANI"_s, u"PERSONEL_ID"_s);
    addRow(staffCombo_, u"Personel :"_s, false,
           smallButton(u"staffButton"_s, u"Personel Tanımları"_s, &MovementDialog::editStaff));
    paymentFormCombo_ = new widgets::DBImageCombo(general);
    paymentFormCombo_->setObjectName(u"paymentFormCombo"_s);
    // The loop copies each string, so every payment form in the list becomes one choice.
    for (const QString& form : PaymentForms)
        paymentFormCombo_->addChoice(form, form);
    paymentFormCombo_->bind(movement, u"ODEME_SEKLI"_s);
    addRow(paymentFormCombo_, u"Ödeme Şekli :"_s, false);
    amountEdit_ = widgets::boundEditor<widgets::DBCurrencyEdit>(general, u"amountEdit"_s, movement, u"TUTAR"_s);
    addRow(amountEdit_, u"İşlem Tutarı :"_s, true);
    descriptionEdit_ = text(u"descriptionEdit"_s, u"ACIKLAMA"_s);
    addRow(descriptionEdit_, u"Açıklama :"_s, false);
    pages->addTab(general, u"Genel Bilgiler"_s);
    content()->addWidget(pages);

    // Tab moves through the editable fields and ends on the save button.
    kit::setKeyboardOrder({dateEdit_, documentNumberEdit_, typeCombo_, actionCombo_, clientCombo_, caseFileCombo_,
                      staffCombo_, paymentFormCombo_, amountEdit_, descriptionEdit_, saveButton()});
    // The user's choice, not a value shown again, changes what follows from it.
    connect(clientCombo_, &QComboBox::activated, this, &MovementDialog::onClientChosen);
    // activated fires only on a user's pick, so refilling the combo from a reread row does not
    // start another store.
    connect(caseFileCombo_, &QComboBox::activated, this, &MovementDialog::onCaseFileChosen);
    finishLayout();
    // The window keeps a fixed size of 520 by 480.
    setFixedSize(520, 480);
}

void MovementDialog::open(QWidget* parent, data::FirmDatabase& db, kit::RecordMode mode, qint64 key)
{
    // The dialog is created here and handed to runModal with the mode and key.
    runModal(new MovementDialog(db, parent), mode, key);
}

QWidget* MovementDialog::firstEditor() const
{
    // Focus starts on the date, which is the first field in the keyboard order.
    return dateEdit_;
}

void MovementDialog::openLookups()
{
    // These are the five datasets the look-up combos list from; each is opened before the form is
    // shown.
    for (fb::Dataset* list : {db_.references.staff, db_.clients.lookup, db_.references.movementTypes,
                              db_.references.actionTypes, db_.caseFiles.lookup})
        list->open();
}

void MovementDialog::refreshAfterSave()
{
    // Only lists that are already open are refreshed, and a closed one is not opened here.
    for (fb::Dataset* shown : {db_.movements.list, db_.caseFiles.lookup})
        if (shown->isOpen())
            shown->refresh();
}

bool MovementDialog::confirmSave()
{
    fb::Dataset& movement = record();
    // A closed or read-only record has nothing to store, so saving goes ahead without questions.
    if (!movement.isOpen() || !movement.canModify())
        return true;
    // The date is asked about first, and declining it stops the check before the type question.
    return confirmWithoutDate() && confirmWithoutType();
}

bool MovementDialog::confirmWithoutDate()
{
    // A movement without a date falls out of every listing by date.
    if (!record().field(u"TARIH"_s).isNull())
        return true;
    const bool yes = widgets::MessageBox::show(this, u"İşlem tarihi girilmedi. Tarihsiz kaydedilsin mi?"_s, u"Dikkat"_s,
                                               widgets::MessageBox::Icon::Warning,
                                               widgets::MessageBox::Yes | widgets::MessageBox::No)
                     == widgets::MessageBox::Yes;
    // On No, focus returns to the date editor so the user can fill it in.
    if (!yes)
        dateEdit_->setFocus();
    return yes;
}

bool MovementDialog::confirmWithoutType()
{
    // An amount without a type counts neither as debit nor as credit: say so before storing it.
    fb::Dataset& movement = record();
    // An amount of 0 cents means there is nothing to book; for example, 150.00 with no type
    // triggers the question, but 0.00 does not.
    const bool hasAmount = movement.field(u"TUTAR"_s).asCents() != 0;
    const bool hasType = !movement.field(u"ISLEM_TURU"_s).isNull();
    if (!hasAmount || hasType)
        return true;
    return widgets::MessageBox::show(this,
                                     u"İşlem türü seçilmedi; bu tutar borç ya da alacağa yazılmayacak. "
                                     u"Yine de kaydedilsin mi?"_s,
                                     u"Dikkat"_s, widgets::MessageBox::Icon::Warning,
                                     widgets::MessageBox::Yes | widgets::MessageBox::No)
           == widgets::MessageBox::Yes;
}

void MovementDialog::keepForNextRecord()
{
    // A batch entered with "Yeni" mostly shares one day.
    const QDate date = record().field(u"TARIH"_s).asDate();
    // An empty date leaves the previous nextDate_ in place.
    if (date.isValid())
        nextDate_ = date;
}

void MovementDialog::fillNewRecord()
{
    fb::Dataset& movement = record();
    if (!movement.isOpen() || !movement.canModify())
        return;
    // The date can be set only while the row is being edited.
    if (!movement.isEditing())
        movement.edit();
    // The first new row of a session gets today's date; later ones get the date of the last saved
    // movement.
    movement.field(u"TARIH"_s).setDate(nextDate_.isValid() ? nextDate_ : QDate::currentDate());
}

void MovementDialog::storeAndReread()
{
    fb::Dataset& movement = record();
    // The row is posted, then put back into edit so the user can keep typing in the same window.
    movement.post();
    movement.edit();
}

void MovementDialog::onClientChosen()
{
    fb::Dataset& movement = record();
    if (!movement.isOpen() || !movement.canModify())
        return;
    // A movement never keeps a case file of another client.
    movement.edit();
    movement.field(u"DOSYA_ID"_s).clear();
    storeAndReread();
}

void MovementDialog::onCaseFileChosen()
{
    fb::Dataset& movement = record();
    if (!movement.isOpen() || !movement.canModify())
        return;
    // The edit call only ensures the row is in edit mode; the combo has already written the key.
    movement.edit();
    storeAndReread(); // brings the case file's court and subject in
}

void MovementDialog::editMovementTypes()
{
    // The reference list knows it was opened from a record window.
    references::ReferenceListDialog::open(this, db_, references::ReferenceList::MovementTypes,
                                          kit::OpenedFrom::RecordWindow);
}

void MovementDialog::editActionTypes()
{
    references::ReferenceListDialog::open(this, db_, references::ReferenceList::ActionTypes,
                                          kit::OpenedFrom::RecordWindow);
}

void MovementDialog::editStaff()
{
    references::ReferenceListDialog::open(this, db_, references::ReferenceList::Staff, kit::OpenedFrom::RecordWindow);
}

void MovementDialog::addClient()
{
    // Key 0 together with New mode starts an empty client record.
    clients::ClientDialog::open(this, db_, kit::RecordMode::New, 0, kit::OpenedFrom::RecordWindow);
}

void MovementDialog::addCaseFile()
{
    // As with a new client, this starts an empty case file record over this window.
    casefiles::CaseFileDialog::open(this, db_, kit::RecordMode::New, 0, kit::OpenedFrom::RecordWindow);
}

} // namespace movements
