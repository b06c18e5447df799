#pragma once
#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Transaction.h"

#include <QObject>

namespace data {

// One firm's database: its connection, the two transactions and one dataset per way the
// windows look at a table, grouped by subject. Everything is created closed.
//
// Cards, the movement editor and four reference lists write in `cardTransaction`; lists,
// look-ups, the client group list and the balance detail read in `listTransaction`.
class FirmDatabase : public QObject
{
    Q_OBJECT
public:
    explicit FirmDatabase(QObject* parent = nullptr);
    ~FirmDatabase() override;

    // Closes the connection if open, names the database and connects.
    void open(const QString& databaseName);
    void close();
    bool isOpen() const { return database->isOpen(); }

    // Select texts the list tabs start from.
    static QString clientSelect();
    static QString caseFileSelect();
    static QString movementSelect();

    fb::Database* database;
    fb::Transaction* cardTransaction;
    fb::Transaction* listTransaction;

    struct Clients {
        fb::Dataset* list;   // the clients tab, with balances
        fb::Dataset* record; // the client card
        fb::Dataset* lookup; // the client look-up of other cards
        fb::Dataset* groups; // client groups: look-ups and their editor
    } clients;

    struct CaseFiles {
        fb::Dataset* list;   // the case files tab
        fb::Dataset* record; // the case file card
        fb::Dataset* lookup; // the movement editor's look-up: the files of the movement's client
    } caseFiles;

    struct Movements {
        fb::Dataset* list;   // the movements tab
        fb::Dataset* record; // the movement editor
        fb::Dataset* totals; // the rows of a balance-detail procedure
    } movements;

    struct References {
        fb::Dataset* staff;
        fb::Dataset* courts;
        fb::Dataset* movementTypes;
        fb::Dataset* actionTypes;
    } references;

private:
    fb::Dataset* makeDataset(const QString& table, fb::Transaction* transaction, const QString& select);
};

} // namespace data
