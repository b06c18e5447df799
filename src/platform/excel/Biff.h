#pragma once

#include "ByteIO.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// BIFF8, the record format of the Excel 97-2003 workbook stream ([MS-XLS]):
// each record is a 16-bit type, a 16-bit data length and at most 8,224 bytes
// of data; longer data goes on in CONTINUE records.
namespace excel::biff {

enum RecordType : quint16 {
    Formula = 0x0006,
    Eof = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RString = 0x00D6,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Style = 0x0293,
    Window2 = 0x023E,
    Format = 0x041E,
    Bof = 0x0809,
};

constexpr qsizetype MaxRecordData = 8224;
constexpr quint16 Biff8 = 0x0600;
constexpr quint16 GlobalsSubstream = 0x0005;
constexpr quint16 WorksheetSubstream = 0x0010;
constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
constexpr int MaxStringLength = 32767; // what a cell holds
constexpr quint16 Codepage1200 = 1200; // UTF-16: every string is Unicode

// Appends records to a stream. begin() and end() frame a record whose length
// is patched in at the end; the CONTINUE rules are the caller's, since only it
// knows where its data may be split.
class RecordWriter
{
public:
    explicit RecordWriter(QByteArray &out) : m_w(out) {}

    ByteWriter &data() { return m_w; }
    qsizetype pos() const { return m_w.size(); }

    void begin(quint16 type);
    void end();
    // Data bytes written since begin().
    qsizetype recordLength() const { return m_w.size() - m_start - 4; }
    qsizetype recordStart() const { return m_start; }

    // A record of known length: the caller writes exactly `length` bytes next.
    void header(quint16 type, quint16 length)
    {
        m_w.u16(type);
        m_w.u16(length);
    }

private:
    ByteWriter m_w;
    qsizetype m_start = -1;
};

// True when every character fits in the "compressed" 8-bit form (the low
// bytes of UTF-16, that is Latin-1); otherwise strings go as UTF-16.
bool fitsCompressed(QStringView text);
// Appends the characters alone, 8-bit or 16-bit.
void writeChars(ByteWriter &w, QStringView text, bool compressed);
// ShortXLUnicodeString (8-bit count) and XLUnicodeString (16-bit count): the
// count, the option flags and the characters.
void writeShortString(ByteWriter &w, QStringView text);
void writeString(ByteWriter &w, QStringView text);

struct Record {
    quint16 type = 0;
    QByteArrayView data;
};

// Walks the records of a workbook stream from a given offset.
class RecordStream
{
public:
    RecordStream(QByteArrayView stream, qsizetype pos);

    // False at the end of the stream, or when a record runs past it (then corrupt()).
    bool next(Record &record);
    bool corrupt() const { return m_corrupt; }
    // The data of a record followed by the CONTINUE records right after it,
    // which are consumed.
    QList<QByteArrayView> withContinuations(const Record &record);

private:
    bool peek(Record &record, qsizetype &after) const;

    QByteArrayView m_stream;
    qsizetype m_pos;
    bool m_corrupt = false;
};

// Reads data that may run on over CONTINUE records. Plain values may straddle
// a record boundary; string characters may not: where they go on in a new
// record, that record starts with a fresh option byte saying whether they are
// 8-bit or 16-bit.
class ContinuedReader
{
public:
    explicit ContinuedReader(QList<QByteArrayView> segments);

    bool ok() const { return m_ok; }
    bool atEnd() const;

    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    void skip(qsizetype count);
    // A Unicode string with a 16-bit (or, when asked, 8-bit) count; rich-text
    // runs and phonetic data are read past.
    QString string(bool shortCount = false);

private:
    bool nextSegment();
    quint8 byte();

    QList<QByteArrayView> m_segments;
    qsizetype m_segment = 0;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace excel::biff
