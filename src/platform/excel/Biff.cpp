/*
 * Writes BIFF8 records and strings and reads them back. RecordWriter::begin writes the type and a
 * placeholder length, and end patches the real length in; the string writers choose 8-bit or
 * 16-bit characters for each string. RecordStream walks the records from an offset and marks
 * itself corrupt when a record overruns the stream. withContinuations collects a record and the
 * CONTINUE records right after it into segments, which ContinuedReader reads as one run: plain
 * values may cross a segment boundary, while string characters pick up a new option byte at each
 * one.
 */
#include "Biff.h"

#include "CellText.h"

#include <cstring>

namespace excel::biff {

namespace {

// Bits of a string's option byte; only these three are looked at.
enum StringFlag : quint8 { HighByte = 0x01, PhoneticData = 0x04, RichText = 0x08 };

} // namespace

void RecordWriter::begin(quint16 type)
{
    m_start = m_w.size();
    m_w.u16(type);
    // A placeholder length, which end() overwrites once the data is written.
    m_w.u16(0);
}

void RecordWriter::end()
{
    Q_ASSERT(m_start >= 0 && recordLength() <= MaxRecordData);
    // The length field sits two bytes after the record start, right behind the type.
    m_w.patchU16(m_start + 2, quint16(recordLength()));
    // -1 means no record is open, so calling end() a second time trips the assertion.
    m_start = -1;
}

bool fitsCompressed(QStringView text)
{
    for (QChar ch : text) {
        if (ch.unicode() > 0xFF)
            return false;
    }
    return true;
}

void writeChars(ByteWriter &w, QStringView text, bool compressed)
{
    if (compressed) {
        for (QChar ch : text)
            w.u8(quint8(ch.unicode()));
    } else {
        for (QChar ch : text)
            w.u16(ch.unicode());
    }
}

void writeShortString(ByteWriter &w, QStringView text)
{
    // The text is cut before anything is counted, so the count byte and the characters agree.
    // leftWhole may return one unit fewer than 255 to keep a surrogate pair whole.
    text = leftWhole(text, 255);
    const bool compressed = fitsCompressed(text);
    w.u8(quint8(text.size()));
    // An option byte of 0 means one byte per character. HighByte means two.
    w.u8(compressed ? 0 : HighByte);
    writeChars(w, text, compressed);
}

void writeString(ByteWriter &w, QStringView text)
{
    text = leftWhole(text, MaxStringLength);
    const bool compressed = fitsCompressed(text);
    w.u16(quint16(text.size()));
    w.u8(compressed ? 0 : HighByte);
    writeChars(w, text, compressed);
}

RecordStream::RecordStream(QByteArrayView stream, qsizetype pos)
    : m_stream(stream), m_pos(pos)
{
    if (pos < 0 || pos > stream.size()) {
        m_pos = stream.size();
        m_corrupt = true;
    }
}

bool RecordStream::peek(Record &record, qsizetype &after) const
{
    ByteReader r(m_stream, m_pos);
    record.type = r.u16();
    const quint16 length = r.u16();
    record.data = r.bytes(length);
    after = r.pos();
    return r.ok();
}

bool RecordStream::next(Record &record)
{
    // Fewer than four bytes left is the zero padding some writers add.
    if (m_corrupt || m_stream.size() - m_pos < 4)
        return false;
    qsizetype after = 0;
    // peek fails only when the declared length runs past the stream. The position then jumps to
    // the end, so every later next() returns false at once.
    if (!peek(record, after)) {
        m_corrupt = true;
        m_pos = m_stream.size();
        return false;
    }
    m_pos = after;
    return true;
}

QList<QByteArrayView> RecordStream::withContinuations(const Record &record)
{
    QList<QByteArrayView> segments{record.data};
    Record next;
    qsizetype after = 0;
    // Only CONTINUE records that come right after are taken. The first record of any other type is
    // left in place for next(), and the four-byte check stops at trailing padding.
    while (m_stream.size() - m_pos >= 4 && peek(next, after) && next.type == Continue) {
        segments.append(next.data);
        m_pos = after;
    }
    return segments;
}

ContinuedReader::ContinuedReader(QList<QByteArrayView> segments) : m_segments(std::move(segments)) {}

bool ContinuedReader::atEnd() const
{
    for (qsizetype s = m_segment; s < m_segments.size(); ++s) {
        // In the current segment only the bytes past m_pos count, and empty later segments are
        // passed over, so trailing empty CONTINUE records still read as the end.
        if ((s == m_segment ? m_segments[s].size() - m_pos : m_segments[s].size()) > 0)
            return false;
    }
    return true;
}

bool ContinuedReader::nextSegment()
{
    if (m_segment + 1 >= m_segments.size()) {
        // Running out of segments clears ok, and from then on every read yields zero, like
        // ByteReader.
        m_ok = false;
        return false;
    }
    ++m_segment;
    m_pos = 0;
    return true;
}

quint8 ContinuedReader::byte()
{
    // A loop rather than a single step, so that empty segments are skipped.
    while (m_ok && m_pos >= m_segments[m_segment].size()) {
        if (!nextSegment())
            return 0;
    }
    return m_ok ? quint8(m_segments[m_segment][m_pos++]) : 0;
}

quint8 ContinuedReader::u8()
{
    return byte();
}

quint16 ContinuedReader::u16()
{
    const quint16 low = byte();
    // Low byte first. The two bytes may come from different segments.
    return quint16(low | (byte() << 8));
}

quint32 ContinuedReader::u32()
{
    const quint32 low = u16();
    return low | (quint32(u16()) << 16);
}

double ContinuedReader::f64()
{
    // The low 32 bits are read first. The bit pattern is copied into the double with memcpy, not
    // converted.
    const quint64 bits = u32() | (quint64(u32()) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ContinuedReader::skip(qsizetype count)
{
    while (m_ok && count > 0) {
        const qsizetype here = m_segments[m_segment].size() - m_pos;
        if (here <= 0) {
            // When no segment is left, nextSegment clears ok, and that ends the loop.
            nextSegment();
            continue;
        }
        const qsizetype step = std::min(here, count);
        m_pos += step;
        count -= step;
    }
}

QString ContinuedReader::string(bool shortCount)
{
    const qsizetype count = shortCount ? u8() : u16();
    quint8 flags = u8();
    // The run count and the phonetic size come before the characters, but the data they describe
    // comes after, and is skipped at the end.
    const quint16 runs = (flags & RichText) ? u16() : 0;
    const quint32 phoneticBytes = (flags & PhoneticData) ? u32() : 0;
    if (!m_ok)
        return {};

    QString text;
    text.reserve(count);
    while (m_ok && text.size() < count) {
        QByteArrayView here = m_segments[m_segment].sliced(m_pos);
        if (here.isEmpty()) {
            // The characters go on in the next record, behind a new option byte.
            if (!nextSegment())
                break;
            // The new option byte replaces flags, so one string can switch between 8-bit and
            // 16-bit characters from one record to the next.
            flags = byte();
            continue;
        }
        const qsizetype want = count - text.size();
        if (flags & HighByte) {
            const qsizetype n = std::min(want, here.size() / 2);
            if (n == 0) { // an odd byte left: the record is damaged
                m_ok = false;
                break;
            }
            for (qsizetype i = 0; i < n; ++i)
                text.append(QChar(qFromLittleEndian<quint16>(here.data() + i * 2)));
            m_pos += n * 2;
        } else {
            const qsizetype n = std::min(want, here.size());
            text.append(QString::fromLatin1(here.first(n)));
            m_pos += n;
        }
    }
    // Each rich-text run takes four bytes. It is skipped only after the characters, where it lies.
    skip(qsizetype(runs) * 4);
    skip(phoneticBytes);
    // A string that failed part way returns empty, never a partial text.
    return m_ok ? text : QString();
}

} // namespace excel::biff
