#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QIODevice;

namespace excel {

// The compound file container ([MS-CFB]) that holds an .xls workbook: a FAT
// file system in 512-byte sectors, where streams under 4,096 bytes live in a
// "mini stream" of 64-byte sectors instead.

// Writes a version-3 compound file holding one stream in its root storage.
// The stream must be at least 4,096 bytes (callers pad it), so it always lives
// in normal sectors and no mini stream is needed. DIFAT sectors are added when
// the FAT outgrows the header's 109 slots (files over about 6.8 MiB).
class CompoundFileWriter
{
public:
    static constexpr qsizetype MinStreamSize = 4096;

    static bool write(QIODevice &out, const QString &streamName, QByteArrayView stream);
};

// Reads streams of the root storage of a version-3 or version-4 compound file,
// following the FAT, the DIFAT and the mini stream. Every sector number and
// offset is checked, so a damaged file gives an error and never a crash.
class CompoundFileReader
{
public:
    enum class Status { Ok, NotCompoundFile, Corrupt };

    // The data must outlive the reader.
    Status open(QByteArrayView file);

    bool hasStream(const QString &name) const;
    // False when the stream is missing or its sectors are damaged.
    bool readStream(const QString &name, QByteArray &stream) const;

private:
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 left = 0, right = 0, child = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    int findInRoot(const QString &name) const;
    bool chain(quint32 start, const QList<quint32> &table, qsizetype limit, QList<quint32> &sectors) const;
    bool readChain(quint32 start, qsizetype size, QByteArray &out) const;
    QByteArrayView sector(quint32 index) const;

    QByteArrayView m_file;
    int m_sectorShift = 9;
    qsizetype m_sectorSize = 512;
    qsizetype m_sectorCount = 0;
    quint32 m_miniCutoff = 4096;
    quint32 m_firstMiniFatSector = 0;
    int m_majorVersion = 3;
    QList<quint32> m_fat;
    QList<Entry> m_entries;
};

} // namespace excel
