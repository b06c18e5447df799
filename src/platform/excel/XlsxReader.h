#pragma once

#include "SheetReader.h"
#include "SparseCells.h"

#include <QList>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

namespace excel {

// Reads the first worksheet of an Office Open XML workbook (.xlsx) and gives
// the same cell texts as XlsReader does for the same sheet: whole numbers as
// digits, fractions with a decimal comma, numbers in a date format as
// dd.MM.yyyy, a formula's cached result, TRUE/FALSE as "True"/"False".
// A damaged or foreign file gives a Turkish error, never a crash.
class XlsxReader : public SheetReader
{
public:
    bool open(const QString &path) override;
    QString errorString() const override { return m_error; }

    int rowCount() const override { return m_cells.rowCount(); }
    int columnCount() const override { return m_cells.columnCount(); }
    QString cellText(int row, int column) const override;
    int lastRowWithText() const override;

private:
    struct Parts {
        QString sheet;
        QString sharedStrings;
        QString styles;
    };
    struct CellRecord;
    class Package;

    bool fail(const QString &message);
    bool findParts(Package &package, Parts &parts);
    bool readSharedStrings(QXmlStreamReader &xml);
    bool readStyles(QXmlStreamReader &xml);
    bool readSheet(QXmlStreamReader &xml);
    QString valueText(const CellRecord &cell) const;

    QString m_error;
    SparseCells<QString> m_cells;
    QStringList m_sharedStrings;
    QList<bool> m_xfIsDate;
    bool m_dates1904 = false;
};

} // namespace excel
