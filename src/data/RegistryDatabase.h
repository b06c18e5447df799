#pragma once
#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Transaction.h"

#include <QObject>

namespace data {

// The registry database FIRMA.FDB: its connection, its one transaction and the lists of
// firms and users that the login, the rights check and the administration windows use.
class RegistryDatabase : public QObject
{
    Q_OBJECT
public:
    static constexpr auto FileName = "FIRMA.FDB";

    explicit RegistryDatabase(QObject* parent = nullptr);
    ~RegistryDatabase() override;

    // Closes the connection if open, names "<data folder>/FIRMA.FDB", connects and brings the
    // registry's schema up to date.
    void open(const QString& dataFolder);

    // Firm codes that several firms share in a registry made before codes were kept unique:
    // only the first of such firms can be signed in to. Found when the registry is opened.
    const QStringList& duplicateFirmCodes() const { return duplicateFirmCodes_; }

    // Re-reads the sign-in users from the server, staying on the signed-in user so that a change
    // to the own rights counts at once. A signed-in user who was deleted is no user any more: the
    // list is closed, and every rights check refuses.
    void rereadSignInUsers();

    fb::Database* database;
    fb::Transaction* transaction;
    fb::Dataset* firms;       // the firm window's record
    fb::Dataset* users;       // the users window's record
    fb::Dataset* firmCodes;   // the login's firm list
    fb::Dataset* signInUsers; // the login's user list; its current row is the signed-in user

private:
    QStringList duplicateFirmCodes_;
};

} // namespace data
