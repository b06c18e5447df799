#pragma once

#include "SheetReader.h"
#include "SparseCells.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace excel {

// Reads the first worksheet of an Excel 97-2003 workbook (.xls, BIFF8), as
// written by Excel, LibreOffice or XlsWriter, and gives each cell as the text
// the client import takes from it:
//   empty -> empty; whole number -> its digits, however large;
//   fraction -> decimal comma, no grouping ("12,5"); text -> the text;
//   a number in a date format -> dd.MM.yyyy;
//   formula -> its last computed result, as stored in the file;
//   TRUE/FALSE -> "True"/"False"; an error value -> its code ("#DIV/0!").
// A damaged or foreign file gives a Turkish error, never a crash.
class XlsReader : public SheetReader
{
public:
    bool open(const QString &path) override;
    bool openData(const QByteArray &file);
    QString errorString() const override { return m_error; }

    int rowCount() const override { return m_cells.rowCount(); }
    int columnCount() const override { return m_cells.columnCount(); }
    QString cellText(int row, int column) const override;
    int lastRowWithText() const override;

private:
    enum class Kind : quint8 { Empty, Number, Date, SharedText, OwnText, Boolean, Error };
    struct Value {
        double number = 0; // the number, the date serial, the boolean, or the error code
        qint32 text = -1;  // index into m_sharedStrings or m_ownTexts
        Kind kind = Kind::Empty;
    };
    class Parser;

    void clear();
    QString valueText(const Value &value) const;

    QString m_error;
    SparseCells<Value> m_cells;
    QStringList m_sharedStrings;
    QStringList m_ownTexts;
    bool m_dates1904 = false;
};

} // namespace excel
