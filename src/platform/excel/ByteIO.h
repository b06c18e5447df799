/*
 * Little-endian byte writing and reading for the Excel structures. ByteWriter appends to a
 * QByteArray that the caller owns and that it holds by reference, so the array must outlive the
 * writer; its patch methods overwrite bytes already written, for fields known only later.
 * ByteReader reads over a view without owning the bytes. Its first failed read sets ok to false
 * and moves to the end, so every later read yields zero or an empty view.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <cstring>

namespace excel {

// Appends little-endian values, the byte order of every Excel 97-2003 structure.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray &out) : m_out(out) {}

    void u8(quint8 value) { m_out.append(char(value)); }
    void u16(quint16 value) { put(qToLittleEndian(value)); }
    void u32(quint32 value) { put(qToLittleEndian(value)); }
    void f64(double value)
    {
        quint64 bits;
        // memcpy copies the double's bit pattern without converting its value.
        std::memcpy(&bits, &value, sizeof bits);
        put(qToLittleEndian(bits));
    }
    void bytes(QByteArrayView data) { m_out.append(data); }
    void zeros(qsizetype count) { m_out.append(count, '\0'); }

    qsizetype size() const { return m_out.size(); }
    // Writes in place and does no bounds check: `at` plus the field's size must not pass size().
    void patchU16(qsizetype at, quint16 value) { qToLittleEndian(value, m_out.data() + at); }
    void patchU32(qsizetype at, quint32 value) { qToLittleEndian(value, m_out.data() + at); }

private:
    template<typename T>
    void put(T littleEndian)
    {
        m_out.append(reinterpret_cast<const char *>(&littleEndian), sizeof littleEndian);
    }

    QByteArray &m_out;
};

// Reads little-endian values from a byte range. A read past the end yields
// zero and clears ok(), so parsers check once after a group of reads instead
// of before every one: a damaged file can never make us read outside it.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView data, qsizetype pos = 0) : m_data(data), m_pos(pos)
    {
        // A start outside the data fails at once, so every read from this reader yields zero.
        if (pos < 0 || pos > data.size())
            fail();
    }

    bool ok() const { return m_ok; }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    quint8 u8() { return take<quint8>(); }
    quint16 u16() { return take<quint16>(); }
    quint32 u32() { return take<quint32>(); }
    quint64 u64() { return take<quint64>(); }
    double f64()
    {
        const quint64 bits = u64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QByteArrayView bytes(qsizetype count)
    {
        if (!has(count))
            return {};
        const QByteArrayView result = m_data.sliced(m_pos, count);
        m_pos += count;
        return result;
    }
    void skip(qsizetype count)
    {
        if (has(count))
            m_pos += count;
    }

private:
    bool has(qsizetype count)
    {
        // Negative counts fail as well. For example, with 3 bytes remaining, u32() asks for 4,
        // fails and returns 0.
        if (count < 0 || count > remaining()) {
            fail();
            return false;
        }
        // Returns m_ok rather than true, so after a failure even a zero-length read reports false.
        return m_ok;
    }
    void fail()
    {
        m_ok = false;
        // Moving to the end keeps remaining() at zero after a failure, so no later read can
        // succeed.
        m_pos = m_data.size();
    }
    template<typename T>
    T take()
    {
        if (!has(qsizetype(sizeof(T))))
            return 0;
        const T value = qFromLittleEndian<T>(m_data.data() + m_pos);
        m_pos += sizeof(T);
        return value;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace excel
