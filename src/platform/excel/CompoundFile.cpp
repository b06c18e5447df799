/*
 * Writes and reads compound files that hold a single workbook stream. The writer puts the stream
 * in regular sectors, followed by one directory sector, the FAT and any DIFAT sectors; it works
 * out the FAT and DIFAT counts together, because each must also list its own sectors. The reader's
 * open() must succeed first: it checks the header, collects the FAT sector numbers from the header
 * and the DIFAT chain, loads the FAT and parses the directory. hasStream and readStream then find
 * an entry under the root and follow either the FAT or, for small streams, the mini FAT inside the
 * root's mini stream. Each chain walk is capped by its table's size, so a looping chain fails
 * instead of running on.
 */
#include "CompoundFile.h"

#include "ByteIO.h"

#include <QIODevice>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace excel {

namespace {

constexpr char Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 NoStream = 0xFFFFFFFF;

constexpr qsizetype HeaderSize = 512;
constexpr qsizetype HeaderDifatSlots = 109;
constexpr qsizetype DirectoryEntrySize = 128;
constexpr qsizetype MiniSectorSize = 64;

enum EntryType : quint8 { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

// The writer's sectors are always 512 bytes (version 3).
constexpr qsizetype WriteSectorSize = 512;
// 128 sector ids of four bytes fit in one sector. Each DIFAT sector gives up one slot to link to
// the next.
constexpr qsizetype IdsPerSector = WriteSectorSize / 4;

qsizetype ceilDiv(qsizetype a, qsizetype b)
{
    return (a + b - 1) / b;
}

// Writes one 128-byte entry with no siblings, so a directory it builds is a root with a single
// child.
void writeDirectoryEntry(ByteWriter &w, const QString &name, EntryType type, quint32 child, quint32 start,
                         quint32 size)
{
    const qsizetype begin = w.size();
    const QString shortName = name.left(31);
    for (QChar ch : shortName)
        w.u16(ch.unicode());
    // The name field is 64 bytes of UTF-16. The zero padding also supplies the terminating null.
    w.zeros(64 - shortName.size() * 2);
    // The length counts the terminator: "Root Entry" has 10 characters, which gives 22 bytes.
    w.u16(shortName.isEmpty() ? 0 : quint16((shortName.size() + 1) * 2));
    w.u8(type);
    w.u8(type == Unused ? 0 : 1); // black: a one-node tree is trivially balanced
    w.u32(NoStream);              // left sibling
    w.u32(NoStream);              // right sibling
    w.u32(child);
    w.zeros(16 + 4 + 8 + 8);      // class id, state bits, creation and modification times
    w.u32(start);
    w.u32(size);
    w.u32(0);                     // high half of the size: always zero in version 3
    Q_ASSERT(w.size() - begin == DirectoryEntrySize);
}

} // namespace

bool CompoundFileWriter::write(QIODevice &out, const QString &streamName, QByteArrayView stream)
{
    // The header gives MinStreamSize as the mini cutoff and no mini FAT is written, so a smaller
    // stream would have to live in mini sectors that do not exist; such a stream is refused.
    if (stream.size() < MinStreamSize || stream.size() > 0x7FFFFFFF)
        return false;

    // Sector layout: the stream, one directory sector, the FAT, the DIFAT.
    const qsizetype streamSectors = ceilDiv(stream.size(), WriteSectorSize);
    const qsizetype directorySector = streamSectors;
    qsizetype fatSectors = 0;
    qsizetype difatSectors = 0;
    // The counts only grow, so the loop settles. Example: a 40,000-byte stream takes 79 sectors.
    // The first pass counts 80 sectors and needs one FAT sector; the second counts 81, still needs
    // one, and stops.
    for (;;) {
        const qsizetype total = streamSectors + 1 + fatSectors + difatSectors;
        const qsizetype needFat = ceilDiv(total, IdsPerSector);
        const qsizetype needDifat =
            needFat > HeaderDifatSlots ? ceilDiv(needFat - HeaderDifatSlots, IdsPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    // The FAT sectors follow the directory sector, and the DIFAT sectors follow the FAT.
    const quint32 firstFat = quint32(directorySector + 1);
    const quint32 firstDifat = quint32(firstFat + fatSectors);

    QByteArray header;
    header.reserve(HeaderSize);
    ByteWriter h(header);
    h.bytes(QByteArrayView(Signature, 8));
    h.zeros(16);       // class id
    h.u16(0x003E);     // minor version
    h.u16(0x0003);     // major version 3: 512-byte sectors
    h.u16(0xFFFE);     // byte order mark
    h.u16(9);          // sector shift
    h.u16(6);          // mini sector shift
    h.zeros(6);
    h.u32(0);          // directory sector count: unused in version 3
    h.u32(quint32(fatSectors));
    h.u32(quint32(directorySector));
    h.u32(0);          // transaction signature
    h.u32(CompoundFileWriter::MinStreamSize);
    h.u32(EndOfChain); // no mini FAT
    h.u32(0);
    h.u32(difatSectors > 0 ? firstDifat : EndOfChain);
    h.u32(quint32(difatSectors));
    // The header holds the first 109 FAT sector numbers; unused slots are marked free.
    for (qsizetype i = 0; i < HeaderDifatSlots; ++i)
        h.u32(i < fatSectors ? quint32(firstFat + i) : FreeSector);

    QByteArray tail;
    tail.reserve((1 + fatSectors + difatSectors) * WriteSectorSize + WriteSectorSize);
    ByteWriter t(tail);
    // Pads the stream to a whole sector, because the tail starts right after the stream data.
    t.zeros(streamSectors * WriteSectorSize - stream.size());

    // The root's child is entry 1, the stream. The root has no mini stream, so its start is
    // EndOfChain and its size 0.
    writeDirectoryEntry(t, u"Root Entry"_s, Root, 1, EndOfChain, 0);
    writeDirectoryEntry(t, streamName, Stream, NoStream, 0, quint32(stream.size()));
    // Fills the rest of the single directory sector, which holds four entries.
    for (int i = 2; i < WriteSectorSize / DirectoryEntrySize; ++i)
        writeDirectoryEntry(t, QString(), Unused, NoStream, 0, 0);

    // The stream's sectors link in order. Three sectors, for example, give 1, 2, EndOfChain.
    for (qsizetype i = 0; i < streamSectors; ++i)
        t.u32(i + 1 < streamSectors ? quint32(i + 1) : EndOfChain);
    t.u32(EndOfChain); // the directory's one sector
    for (qsizetype i = 0; i < fatSectors; ++i)
        t.u32(FatSector);
    for (qsizetype i = 0; i < difatSectors; ++i)
        t.u32(DifatSector);
    // Fills the rest of the last FAT sector with free entries, so the FAT is a whole number of
    // sectors.
    for (qsizetype i = streamSectors + 1 + fatSectors + difatSectors; i < fatSectors * IdsPerSector; ++i)
        t.u32(FreeSector);

    // Each DIFAT sector lists the FAT sectors after the header's 109, then
    // the number of the next DIFAT sector.
    qsizetype nextFat = HeaderDifatSlots;
    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (qsizetype i = 0; i < IdsPerSector - 1; ++i, ++nextFat)
            t.u32(nextFat < fatSectors ? quint32(firstFat + nextFat) : FreeSector);
        t.u32(d + 1 < difatSectors ? quint32(firstDifat + d + 1) : EndOfChain);
    }

    // Fails if any of the three writes comes up short.
    return out.write(header) == header.size() && out.write(stream.data(), stream.size()) == stream.size()
        && out.write(tail) == tail.size();
}

CompoundFileReader::Status CompoundFileReader::open(QByteArrayView file)
{
    // Only a view is kept, since sector() slices m_file later; the bytes must stay alive while the
    // reader is used.
    m_file = file;
    m_fat.clear();
    m_entries.clear();

    if (file.size() < HeaderSize || !file.startsWith(QByteArrayView(Signature, 8)))
        return Status::NotCompoundFile;

    // Offset 24 follows the 8-byte signature and the 16-byte class id.
    ByteReader h(file, 24);
    h.u16(); // minor version
    m_majorVersion = h.u16();
    const quint16 byteOrder = h.u16();
    m_sectorShift = h.u16();
    const quint16 miniShift = h.u16();
    // Accepts only version 3 with 512-byte sectors or version 4 with 4,096-byte sectors, both with
    // 64-byte mini sectors.
    if (byteOrder != 0xFFFE || miniShift != 6 || !((m_majorVersion == 3 && m_sectorShift == 9)
                                                    || (m_majorVersion == 4 && m_sectorShift == 12)))
        return Status::Corrupt;
    m_sectorSize = qsizetype(1) << m_sectorShift;
    if (file.size() < m_sectorSize)
        return Status::Corrupt;
    // A writer may leave the last sector short; what it holds still counts.
    m_sectorCount = ceilDiv(file.size() - m_sectorSize, m_sectorSize);

    // Skips the six reserved bytes and the directory sector count.
    h.skip(6 + 4);
    const quint32 fatSectorCount = h.u32();
    const quint32 firstDirectorySector = h.u32();
    // Skips the transaction signature.
    h.skip(4);
    m_miniCutoff = h.u32();
    m_firstMiniFatSector = h.u32();
    h.skip(4); // mini FAT sector count: the chain tells
    quint32 difatSector = h.u32();
    const quint32 difatCount = h.u32();

    // The FAT sector numbers: 109 in the header, the rest in the DIFAT chain.
    QList<quint32> fatSectors;
    const auto takeFatSector = [&](quint32 id) {
        // Free and special ids are dropped, and no more ids are kept than the header's FAT count.
        if (id <= MaxRegularSector && quint32(fatSectors.size()) < fatSectorCount)
            fatSectors.append(id);
    };
    for (int i = 0; i < HeaderDifatSlots; ++i)
        takeFatSector(h.u32());
    if (!h.ok())
        return Status::Corrupt;
    // The walk is bounded by the declared count, by the number of sectors in the file and by the
    // next id being a regular sector, so a looping DIFAT chain still stops.
    for (quint32 d = 0; d < difatCount && qsizetype(d) < m_sectorCount && difatSector <= MaxRegularSector;
         ++d) {
        const QByteArrayView data = sector(difatSector);
        if (data.size() < m_sectorSize)
            return Status::Corrupt;
        ByteReader r(data);
        for (qsizetype i = 0; i < m_sectorSize / 4 - 1; ++i)
            takeFatSector(r.u32());
        difatSector = r.u32();
    }
    // Fewer ids than declared means the DIFAT was cut short. More FAT sectors than the file has
    // sectors cannot be real.
    if (quint32(fatSectors.size()) != fatSectorCount || fatSectors.size() > m_sectorCount)
        return Status::Corrupt;

    m_fat.reserve(fatSectors.size() * (m_sectorSize / 4));
    for (quint32 id : fatSectors) {
        const QByteArrayView data = sector(id);
        if (data.size() < m_sectorSize)
            return Status::Corrupt;
        ByteReader r(data);
        for (qsizetype i = 0; i < m_sectorSize / 4; ++i)
            m_fat.append(r.u32());
    }

    QByteArray directory;
    // A size of -1 keeps the whole chain, since the directory's length is given only by its chain.
    if (!readChain(firstDirectorySector, -1, directory))
        return Status::Corrupt;
    // A partial entry at the end of the directory is ignored.
    for (qsizetype at = 0; at + DirectoryEntrySize <= directory.size(); at += DirectoryEntrySize) {
        // The name length is stored at byte 64 of each entry, right after the name field.
        ByteReader r(directory, at + 64);
        const quint16 nameBytes = r.u16();
        Entry e;
        e.type = r.u8();
        r.u8(); // colour
        e.left = r.u32();
        e.right = r.u32();
        e.child = r.u32();
        r.skip(16 + 4 + 8 + 8);
        e.start = r.u32();
        e.size = r.u64();
        if (m_majorVersion == 3)
            e.size &= 0xFFFFFFFF; // old writers left garbage in the high half
        // A length outside 2..64 leaves the name empty. nameBytes / 2 - 1 leaves out the
        // terminator.
        if (nameBytes >= 2 && nameBytes <= 64) {
            ByteReader chars(directory, at);
            for (int i = 0; i < nameBytes / 2 - 1; ++i)
                e.name.append(QChar(chars.u16()));
        }
        m_entries.append(e);
    }
    // Entry 0 must be the root, because findInRoot and the mini stream both start from it.
    if (m_entries.isEmpty() || m_entries.first().type != Root)
        return Status::Corrupt;
    return Status::Ok;
}

QByteArrayView CompoundFileReader::sector(quint32 index) const
{
    if (qsizetype(index) >= m_sectorCount)
        return {};
    // The +1 steps past the header block: with a shift of 9, sector 0 starts at offset 512.
    const qsizetype offset = (qsizetype(index) + 1) << m_sectorShift;
    // The last sector may be shorter than m_sectorSize. Callers that need a full sector check the
    // size.
    return m_file.sliced(offset, std::min(m_sectorSize, m_file.size() - offset));
}

bool CompoundFileReader::chain(quint32 start, const QList<quint32> &table, qsizetype limit,
                               QList<quint32> &sectors) const
{
    sectors.clear();
    // No chain can be longer than the table: a longer one loops.
    for (quint32 id = start; id != EndOfChain; id = table[id]) {
        // An id outside the table, including a free or special marker, ends the walk with failure;
        // so does reaching the limit, which is how a loop is caught.
        if (id >= quint32(table.size()) || sectors.size() >= limit)
            return false;
        sectors.append(id);
    }
    return true;
}

bool CompoundFileReader::readChain(quint32 start, qsizetype size, QByteArray &out) const
{
    QList<quint32> sectors;
    // The limit is the smaller of the FAT's length and the file's sector count, since no real
    // chain can pass either.
    if (!chain(start, m_fat, std::min<qsizetype>(m_fat.size(), m_sectorCount), sectors))
        return false;
    out.clear();
    out.reserve(sectors.size() * m_sectorSize);
    for (quint32 id : sectors) {
        const QByteArrayView data = sector(id);
        // A sector number past the end of the file gives an empty view, and the chain is refused.
        if (data.isEmpty())
            return false;
        out.append(data);
    }
    if (size < 0)
        return true;
    // A chain too short for the declared size fails; a longer one is cut down to the size.
    if (out.size() < size)
        return false;
    out.truncate(size);
    return true;
}

int CompoundFileReader::findInRoot(const QString &name) const
{
    // The siblings form a tree under the root's child; walk all of it, and
    // never more nodes than the directory holds, in case it has a cycle.
    QList<quint32> pending{m_entries.first().child};
    for (qsizetype visited = 0; !pending.isEmpty() && visited <= m_entries.size(); ++visited) {
        const quint32 id = pending.takeLast();
        // NoStream and any other out-of-range id end a branch here.
        if (id >= quint32(m_entries.size()))
            continue;
        const Entry &e = m_entries[id];
        // Names match without regard to case. The first match in walk order wins.
        if (e.type != Unused && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(id);
        pending.append(e.left);
        pending.append(e.right);
    }
    return -1;
}

bool CompoundFileReader::hasStream(const QString &name) const
{
    // Before a successful open() there are no entries, so this reports false instead of reading
    // entry 0.
    const int id = m_entries.isEmpty() ? -1 : findInRoot(name);
    return id >= 0 && m_entries[id].type == Stream;
}

bool CompoundFileReader::readStream(const QString &name, QByteArray &stream) const
{
    if (!hasStream(name))
        return false;
    const Entry &e = m_entries[findInRoot(name)];
    // A size larger than the whole file cannot be real, so it is refused before being cast to
    // qsizetype.
    if (e.size > quint64(m_file.size()))
        return false;
    const qsizetype size = qsizetype(e.size);
    // At or above the cutoff the stream is in regular sectors; below it, in mini sectors.
    if (e.size >= m_miniCutoff)
        return readChain(e.start, size, stream);

    // Small streams live in 64-byte sectors of the mini stream, which is the
    // root entry's own chain; the mini FAT links them.
    QByteArray miniStream;
    QByteArray miniFatBytes;
    const Entry &root = m_entries.first();
    if (root.size > quint64(m_file.size()) || !readChain(root.start, qsizetype(root.size), miniStream)
        || !readChain(m_firstMiniFatSector, -1, miniFatBytes))
        return false;
    // Trailing bytes short of four are left out of the mini FAT.
    QList<quint32> miniFat(miniFatBytes.size() / 4);
    ByteReader r(miniFatBytes);
    for (quint32 &id : miniFat)
        id = r.u32();

    QList<quint32> sectors;
    if (!chain(e.start, miniFat, miniFat.size(), sectors))
        return false;
    stream.clear();
    stream.reserve(sectors.size() * MiniSectorSize);
    for (quint32 id : sectors) {
        const qsizetype offset = qsizetype(id) * MiniSectorSize;
        // Each mini sector must lie wholly inside the mini stream read from the root's chain.
        if (offset + MiniSectorSize > miniStream.size())
            return false;
        stream.append(miniStream.constData() + offset, MiniSectorSize);
    }
    if (stream.size() < size)
        return false;
    stream.truncate(size);
    return true;
}

} // namespace excel
