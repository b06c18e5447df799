/*
 * Opens, closes, drops and creates Firebird databases through the provider from Client.h, turning
 * each FbException into an fb::Error. open and create share the parameter block built here. A lost
 * connection is released and marked lost_, and attachment() attaches again on its next use.
 * aboutToClose is emitted before an attachment goes away, so that dependants drop their handles
 * first.
 */
#include "Database.h"
#include "Client.h"
#include "Error.h"

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace fb {

namespace {

detail::Ref<Firebird::IXpbBuilder> connectionParameters(detail::Status& st, const QString& user,
                                                       const QString& password)
{
    // Each call throws through st on failure; Ref releases the builder once the caller's copy goes
    // out of scope.
    detail::Ref<Firebird::IXpbBuilder> dpb(
        detail::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    // Text travels as UTF-8; the server converts to and from the WIN1254 columns.
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    return dpb;
}

} // namespace

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database()
{
    try {
        close();
    } catch (...) {
    }
}

void Database::open()
{
    if (attachment_)
        return;
    // An empty name is refused as CannotOpen before any library call is made.
    if (name_.isEmpty())
        throw Error(u"Veri tabanı adı verilmedi."_s, Error::Kind::CannotOpen);
    detail::Status st;
    try {
        auto dpb = connectionParameters(st, user_, password_);
        attachment_ = detail::provider()->attachDatabase(&st, name_.toUtf8().constData(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st));
        // A successful attach also ends a lost state.
        lost_ = false;
    } catch (const Firebird::FbException& e) {
        throw Error::fromStatus(e.getStatus(), name_);
    }
}

void Database::close()
{
    // lost_ is cleared first, so after close even a lost connection counts as closed and is not
    // attached again.
    lost_ = false;
    if (!attachment_)
        return;
    emit aboutToClose();
    detail::Status st;
    try {
        attachment_->detach(&st);
        attachment_ = nullptr;
    } catch (const Firebird::FbException& e) {
        // A dead connection cannot be detached cleanly; drop the handle so the program can go on.
        attachment_->release();
        attachment_ = nullptr;
        throw Error::fromStatus(e.getStatus());
    }
}

Firebird::IAttachment* Database::attachment()
{
    // A lost connection is attached again here, so callers get a fresh attachment; errors from
    // open propagate to the caller.
    if (!attachment_ && lost_)
        open();
    if (!attachment_)
        throw Error(u"Veri tabanı bağlantısı açık değil."_s);
    return attachment_;
}

void Database::noteFailure(const Error& error)
{
    // Only a ConnectionLost error on a live attachment has an effect; any other failure leaves the
    // connection as it is.
    if (error.kind() != Error::Kind::ConnectionLost || !attachment_)
        return;
    // Nothing on a dead connection can be committed or detached: its handles are let go.
    Firebird::IAttachment* dead = attachment_;
    // attachment_ is cleared before aboutToClose is emitted, and the handle is released only
    // afterwards: handlers run while it still exists, but attachment() no longer hands it out.
    attachment_ = nullptr;
    lost_ = true;
    ++losses_;
    emit aboutToClose();
    dead->release();
}

void Database::drop()
{
    // open does nothing when already attached, and it attaches a closed or lost connection.
    open();
    emit aboutToClose();
    detail::Status st;
    try {
        attachment_->dropDatabase(&st); // releases the attachment
        attachment_ = nullptr;
    } catch (const Firebird::FbException& e) {
        throw Error::fromStatus(e.getStatus(), name_);
    }
}

void Database::create(const QString& name, const QString& user, const QString& password)
{
    detail::Status st;
    try {
        auto dpb = connectionParameters(st, user, password);
        // The new database uses dialect 3 and 8192-byte pages; it is detached right after
        // creation, so it is left closed.
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
        Firebird::IAttachment* att = detail::provider()->createDatabase(
            &st, name.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        att->detach(&st);
    } catch (const Firebird::FbException& e) {
        throw Error::fromStatus(e.getStatus(), name);
    }
}

} // namespace fb
