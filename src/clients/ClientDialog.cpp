/*
 * Builds the client record window over db.clients.record, with a general tab of editors bound to
 * MUVEKKIL fields, a group lookup beside a button that opens the group list, and a notes page. The
 * static open() creates the window and hands it with the mode and key to runModal from the base
 * class; the protected overrides give that base the first page, the first editor, the lookup to
 * open and what to reload after a save.
 */
#include "clients/ClientDialog.h"
#include "kit/KeyboardOrder.h"

#include "data/FirmDatabase.h"
#include "references/ReferenceListDialog.h"

#include "widgets/BoundEditor.h"
#include "widgets/Caption.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace clients {

// db_ is held by reference, so the database must outlive the window.
ClientDialog::ClientDialog(data::FirmDatabase& db, kit::OpenedFrom from, QWidget* parent)
    : kit::RecordDialog(u"clientDialog"_s, u"Müvekkil Kartı"_s, *db.clients.record, from, parent), db_(db)
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(u"pages"_s);
    pages_->setFocusPolicy(Qt::NoFocus);

    auto* general = new QWidget(pages_);
    auto* form = new QFormLayout(general);
    auto text = [&](widgets::DBTextEdit*& editor, const QString& name, const QString& caption, const QString& field) {
        // The lambda writes the new editor into the member passed by reference and adds it with
        // its caption as one form row.
        editor = widgets::boundEditor<widgets::DBTextEdit>(general, name, &record(), field);
        form->addRow(widgets::captionFor(editor, caption, general), editor);
    };
    text(nameEdit_, u"nameEdit"_s, u"Adı/Ünvanı :"_s, u"ADI_UNVANI"_s);

    // Stores the group's key in MUVEKKIL_GRUP and shows each group of db_.clients.groups by its
    // MUVEKKLI_GRUP text.
    groupCombo_ = widgets::boundLookup<widgets::DBLookupCombo>(general, u"groupCombo"_s, &record(), u"MUVEKKIL_GRUP"_s,
                                                              db_.clients.groups, u"MUVEKKLI_GRUP"_s);
    groupsButton_ = listButton(u"groupsButton"_s, u"Müvekkil Grup Tanımları"_s, general);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(groupCombo_, 1);
    groupRow->addWidget(groupsButton_);
    form->addRow(widgets::captionFor(groupCombo_, u"Müvekkil Grubu :"_s, general), groupRow);

    text(contactEdit_, u"contactEdit"_s, u"Yetkili :"_s, u"YETKILI"_s);
    text(addressEdit_, u"addressEdit"_s, u"Adres :"_s, u"ADRES"_s);
    text(phoneEdit_, u"phoneEdit"_s, u"Telefon :"_s, u"TEL"_s);
    text(mobileEdit_, u"mobileEdit"_s, u"Gsm No :"_s, u"GSM"_s);
    text(idNumberEdit_, u"idNumberEdit"_s, u"TC No :"_s, u"TC_NO"_s);
    text(taxOfficeEdit_, u"taxOfficeEdit"_s, u"Vergi Dairesi :"_s, u"VERGI_DAIRESI"_s);
    text(taxNumberEdit_, u"taxNumberEdit"_s, u"Vergi No :"_s, u"VERGI_NO"_s);
    text(customFieldEdit_, u"customFieldEdit"_s, u"Özel Alan :"_s, u"OZEL_ALAN"_s);
    pages_->addTab(general, u"Genel Bilgiler"_s);

    // The notes memo gets its own tab, bound to NOTLAR, and is left out of the keyboard order
    // below.
    notesEdit_ = addNotesPage(pages_, u"NOTLAR"_s);
    content()->addWidget(pages_);

    // Keyboard order: the editors top to bottom, then "Kaydet".
    kit::setKeyboardOrder({nameEdit_, groupCombo_, contactEdit_, addressEdit_, phoneEdit_, mobileEdit_, idNumberEdit_,
                      taxOfficeEdit_, taxNumberEdit_, customFieldEdit_, saveButton()});

    connect(groupsButton_, &QPushButton::clicked, this, &ClientDialog::editGroups);
    finishLayout();
    resize(460, 420);
}

void ClientDialog::showFirstPage()
{
    pages_->setCurrentIndex(0);
}

QWidget* ClientDialog::firstEditor() const
{
    return nameEdit_;
}

void ClientDialog::openLookups()
{
    db_.clients.groups->open();
}

void ClientDialog::refreshAfterSave()
{
    // Only open datasets are reloaded: the list is refreshed in place, the lookup is closed and
    // reopened.
    if (db_.clients.list->isOpen())
        db_.clients.list->refresh();
    if (db_.clients.lookup->isOpen()) {
        db_.clients.lookup->close();
        db_.clients.lookup->open();
    }
}

void ClientDialog::editGroups()
{
    // Opens the client group list as from a record window, so it comes up over this dialog.
    references::ReferenceListDialog::open(this, db_, references::ReferenceList::ClientGroups,
                                          kit::OpenedFrom::RecordWindow);
}

void ClientDialog::open(QWidget* parent, data::FirmDatabase& db, kit::RecordMode mode, qint64 key,
                        kit::OpenedFrom from)
{
    runModal(new ClientDialog(db, from, parent), mode, key);
}

} // namespace clients
