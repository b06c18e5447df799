#pragma once
#include <QString>
#include <QTextStream>

namespace bench {

struct FirmSize {
    int clients = 10000;
    int files = 30000;
    int movements = 1000000;
};

// A firm database of a given size for timing the lists. It is built once and kept: the file
// only gets its final name after a build that went through, so an interrupted one is redone.
class SyntheticFirm
{
public:
    SyntheticFirm(const QString& folder, FirmSize size);

    QString path() const;
    bool isBuilt() const;
    // Builds the database unless a complete one is already there; progress goes to `log`.
    void ensureBuilt(QTextStream& log);

private:
    void build(const QString& file, QTextStream& log);

    QString folder_;
    FirmSize size_;
};

} // namespace bench
