/*
 * Qt Test cases that fix how IniFile reads, writes and lists settings in a file inside a fresh
 * temporary folder, and how encodePassword and decodePassword turn text into a six-bit character
 * string and back. The harness calls init before each run, so every case starts with an empty
 * folder, and filePath names a file that is absent until putFile writes it. Each data function
 * builds rows that its matching test fetches. Write tests check the result twice: they reopen the
 * file with a second IniFile, and they compare the raw bytes from fileBytes. Expected values go
 * through a Windows-1254 round trip, because that is the byte form new files are written in.
 */
#include "settings/IniFile.h"
#include "settings/PasswordCodec.h"
#include "text/Win1254.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;
using namespace platform;

// One writeString call: section, key, value.
using IniWrite = std::array<QString, 3>;
// Registers the three-string array with the meta-type system so that QList<IniWrite> can serve as
// a QTest data column in write_data.
Q_DECLARE_METATYPE(IniWrite)

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // The harness calls this before each run of a test function, once per data row, so no file or
    // state carries over between rows.
    void init();

    void readMissingGivesDefault();
    void read_data();
    void read();
    void write_data();
    void write();
    void sectionsAndKeys();
    void damagedFileIsReadAndWritten_data();
    void damagedFileIsReadAndWritten();
    void writeFailure_data();
    void writeFailure();
    void oversizedFileIsNotRead_data();
    void oversizedFileIsNotRead();

    void passwordVectors_data();
    void passwordVectors();
    void passwordEveryByteRoundTrips();
    void passwordDecodeStopsOutsideTable_data();
    void passwordDecodeStopsOutsideTable();

private:
    // Every case uses the same file name, but inside its own new folder.
    QString filePath() const { return m_dir->filePath(u"Acilis.ini"_s); }
    void putFile(const QByteArray &bytes) const;
    QByteArray fileBytes() const;

    // Owned here and replaced in init; resetting the pointer destroys the previous QTemporaryDir,
    // which removes that folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Replaces any existing file. A failing QVERIFY here returns only from this helper, so the calling
// test keeps running after the failure has been recorded.
void TestSettings::putFile(const QByteArray &bytes) const
{
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so callers cannot tell a missing file from
// an empty one.
QByteArray TestSettings::fileBytes() const
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Before the file exists, reads give the default and both lists are empty; after it is written, a
// missing section and a missing key each still give the default.
void TestSettings::readMissingGivesDefault()
{
    IniFile ini(filePath());
    QCOMPARE(ini.readString(u"ACILIS"_s, u"FIRMA"_s, u"yok"_s), u"yok"_s);
    QVERIFY(ini.sections().isEmpty());
    QVERIFY(ini.keys(u"ACILIS"_s).isEmpty());

    putFile("[ACILIS]\r\nFIRMA=01\r\n");
    QCOMPARE(ini.readString(u"DB_YOL"_s, u"FIRMA"_s, u"yok"_s), u"yok"_s);
    QCOMPARE(ini.readString(u"ACILIS"_s, u"SIFRE"_s, u"yok"_s), u"yok"_s);
    // Without a third argument the default is a null QString.
    QCOMPARE(ini.readString(u"ACILIS"_s, u"SIFRE"_s), QString());
}

// Each row writes content to disk and reads one key with the default "yok", so an expected "yok"
// means the key was not found.
void TestSettings::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("names ignore case") << QByteArray("[Acilis]\r\nAnimsa=True\r\n")
                                       << u"ACILIS"_s << u"aNIMSA"_s << u"True"_s;
    // The key name is stored as Windows-1254 bytes, with 0xFD for ı, and is found with a Unicode
    // name; the file uses LF line endings only.
    QTest::newRow("Turkish key name, LF endings")
        << QByteArray("[DB_YOL]\nVeri Taban\xFD Yol=/srv/tirvo/Data\n")
        << u"DB_YOL"_s << u"Veri Tabanı Yol"_s << u"/srv/tirvo/Data"_s;
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ DB_YOL ]  \r\n\t Veri Taban\xFD Yol =  C:\\Tirvo Data  \r\n")
        << u"DB_YOL"_s << u"Veri Tabanı Yol"_s << u"C:\\Tirvo Data"_s;
    QTest::newRow("value is everything after the first =")
        << QByteArray("[A]\r\nk=a=b\r\n") << u"A"_s << u"k"_s << u"a=b"_s;
    QTest::newRow("quotes around the value dropped")
        << QByteArray("[A]\r\nk=\"C:\\x y\"\r\n") << u"A"_s << u"k"_s << u"C:\\x y"_s;
    QTest::newRow("Windows-1254 value") << QByteArray("[A]\r\nk=\xDE\xFD\xF0\xDD\r\n")
                                        << u"A"_s << u"k"_s << u"Şığİ"_s;
    // A key that is present with an empty value gives an empty string, not the default, so
    // presence can be told apart from absence.
    QTest::newRow("present but empty is not the default")
        << QByteArray("[A]\r\nk=\r\n") << u"A"_s << u"k"_s << QString();
    QTest::newRow("key of another section") << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n")
                                            << u"B"_s << u"k"_s << u"yok"_s;
    // Key names ignore case, so K repeats k, and the value of the first one is returned.
    QTest::newRow("first of two equal keys") << QByteArray("[A]\r\nk=1\r\nK=2\r\n")
                                             << u"A"_s << u"k"_s << u"1"_s;
    QTest::newRow("comment is no key") << QByteArray("[A]\r\n;k=1\r\n")
                                       << u"A"_s << u"k"_s << u"yok"_s;
    // Lines before the first section header belong to no section, so [A] does not pick them up.
    QTest::newRow("key before any section") << QByteArray("k=1\r\n[A]\r\n")
                                            << u"A"_s << u"k"_s << u"yok"_s;
    QTest::newRow("last line without line ending") << QByteArray("[A]\r\nk=1")
                                                   << u"A"_s << u"k"_s << u"1"_s;

    // The same file as a text editor may save it.
    const QString saved = u"[DB_YOL]\r\nVeri Tabanı Yol=C:\\Müvekkil Ş\r\n"_s;
    // Reinterprets the string's 16-bit code units as raw bytes, two bytes per character of saved.
    const QByteArray utf16le(reinterpret_cast<const char *>(saved.utf16()), saved.size() * 2);
    QByteArray utf16be = utf16le;
    // Swaps each byte pair to turn the little-endian form into big-endian; the i + 1 bound keeps
    // the loop from reading past an odd final byte.
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        std::swap(utf16be[i], utf16be[i + 1]);
    // Each encoding becomes its own row, and every row must give the same value from the same key.
    const QList<std::pair<const char *, QByteArray>> encodings{
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + saved.toUtf8()},
        {"UTF-8 without BOM", saved.toUtf8()},
        {"UTF-16 LE with BOM", "\xFF\xFE" + utf16le},
        {"UTF-16 BE with BOM", "\xFE\xFF" + utf16be},
        {"Windows-1254", toWin1254(saved)},
    };
    for (const auto &[name, bytes] : encodings)
        QTest::newRow(name) << bytes << u"DB_YOL"_s << u"Veri Tabanı Yol"_s << u"C:\\Müvekkil Ş"_s;
    // The BOM must not become part of the first section name, even when the rest of the file is
    // pure ASCII.
    QTest::newRow("ASCII after a UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n")
                                             << u"A"_s << u"k"_s << u"1"_s;
}

// A fresh IniFile per row, constructed after the file has been written.
void TestSettings::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    putFile(content);
    QCOMPARE(IniFile(filePath()).readString(section, key, u"yok"_s), expected);
}

// Each row applies its writes in order and then compares the whole file with after, byte for byte.
void TestSettings::write_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QList<IniWrite>>("writes");
    QTest::addColumn<QByteArray>("after");

    // With no existing file, the first write creates one with CRLF endings and single Windows-1254
    // bytes for ı and ü.
    QTest::newRow("new file is Windows-1254 with CRLF")
        << QByteArray()
        << QList<IniWrite>{{u"DB_YOL"_s, u"Veri Tabanı Yol"_s, u"C:\\Müvekkil\\Data"_s}}
        << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=C:\\M\xFCvekkil\\Data\r\n");

    // Section and key names match regardless of case, and an updated key keeps its spelling from
    // the file. Untouched lines keep their spacing and comments. A new key goes after the last key
    // of its section but before the blank line, and a new section goes at the end of the file.
    QTest::newRow("other lines kept")
        << QByteArray("; Tirvo ayarlar\xFD\r\n"
                      "[ACILIS]\r\n"
                      "ANIMSA=False\r\n"
                      "  FIRMA = 01\r\n"
                      "\r\n"
                      "[Diger]\r\n"
                      "x = 1\r\n")
        << QList<IniWrite>{{u"acilis"_s, u"animsa"_s, u"True"_s},
                           {u"ACILIS"_s, u"SIFRE"_s, u"x89"_s},
                           {u"Yeni"_s, u"k"_s, u"v"_s}}
        << QByteArray("; Tirvo ayarlar\xFD\r\n"
                      "[ACILIS]\r\n"
                      "ANIMSA=True\r\n"
                      "  FIRMA = 01\r\n"
                      "SIFRE=x89\r\n"
                      "\r\n"
                      "[Diger]\r\n"
                      "x = 1\r\n"
                      "[Yeni]\r\n"
                      "k=v\r\n");

    // Added lines follow the file's LF endings, and the missing final line ending is supplied
    // before new lines are appended.
    QTest::newRow("LF file without final line ending")
        << QByteArray("[A]\nk=1")
        << QList<IniWrite>{{u"A"_s, u"j"_s, u"2"_s}, {u"B"_s, u"k"_s, u"3"_s}}
        << QByteArray("[A]\nk=1\nj=2\n[B]\nk=3\n");

    // Writing an empty value leaves "FIRMA=" in place instead of removing the line.
    QTest::newRow("emptied value keeps the key")
        << QByteArray("[ACILIS]\r\nFIRMA=01\r\nKULLANICI=ali\r\n")
        << QList<IniWrite>{{u"ACILIS"_s, u"FIRMA"_s, QString()}}
        << QByteArray("[ACILIS]\r\nFIRMA=\r\nKULLANICI=ali\r\n");

    // Both writes land in the first section, because "a" matches [A] regardless of case; the later
    // [a] section is left unchanged.
    QTest::newRow("first of two equal sections")
        << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\n")
        << QList<IniWrite>{{u"A"_s, u"k"_s, u"9"_s}, {u"a"_s, u"j"_s, u"8"_s}}
        << QByteArray("[A]\r\nk=9\r\nj=8\r\n[a]\r\nk=2\r\n");

    // The BOM is dropped, and every line, including the comment, is rewritten in Windows-1254
    // bytes.
    QTest::newRow("UTF-8 file written back as Windows-1254")
        << QByteArray("\xEF\xBB\xBF; ayarlar\xC4\xB1m\r\n[DB_YOL]\r\nVeri Taban\xC4\xB1 Yol=C:\\Data\r\n")
        << QList<IniWrite>{{u"DB_YOL"_s, u"Veri Tabanı Yol"_s, u"D:\\Müvekkil"_s}}
        << QByteArray("; ayarlar\xFDm\r\n[DB_YOL]\r\nVeri Taban\xFD Yol=D:\\M\xFCvekkil\r\n");

    // A character with no Windows-1254 byte is stored as '?', while Ş still gets its own byte.
    QTest::newRow("character without a byte")
        << QByteArray()
        << QList<IniWrite>{{u"A"_s, u"k"_s, u"ĀŞ"_s}}
        << QByteArray("[A]\r\nk=?\xDE\r\n");
}

// After each write, a second IniFile must read back the value as it survives a Windows-1254 round
// trip; for the "character without a byte" row that value is "?Ş".
void TestSettings::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<IniWrite>, writes);
    QFETCH(QByteArray, after);

    // A null before means no file is created; an empty but non-null array would create an empty
    // file instead.
    if (!before.isNull())
        putFile(before);

    IniFile ini(filePath());
    for (const auto &[section, key, value] : writes) {
        QVERIFY2(ini.writeString(section, key, value), qPrintable(ini.errorString()));
        const QString storedValue = fromWin1254(toWin1254(value));
        QCOMPARE(IniFile(filePath()).readString(section, key, u"yok"_s), storedValue);
    }
    QCOMPARE(fileBytes(), after);
}

// Comments are skipped. Each section name appears once, in the case and order first seen. Keys
// come only from the first section of a given name, and a repeated key is listed once, so SIFRE
// from [acilis] and the second animsa are not listed.
void TestSettings::sectionsAndKeys()
{
    putFile("; yorum\r\n"
            "[ACILIS]\r\nANIMSA=True\r\nFIRMA=01\r\nanimsa=False\r\n"
            "[DB_YOL]\r\nVeri Taban\xFD Yol=x\r\n"
            "[acilis]\r\nSIFRE=y\r\n");
    IniFile ini(filePath());

    QCOMPARE(ini.sections(), (QStringList{u"ACILIS"_s, u"DB_YOL"_s}));
    QCOMPARE(ini.keys(u"Acilis"_s), (QStringList{u"ANIMSA"_s, u"FIRMA"_s}));
    QCOMPARE(ini.keys(u"DB_YOL"_s), QStringList{u"Veri Tabanı Yol"_s});
    QVERIFY(ini.keys(u"YOK"_s).isEmpty());
}

// Rows whose content must neither yield the key nor stop a later write.
void TestSettings::damagedFileIsReadAndWritten_data()
{
    QTest::addColumn<QByteArray>("content");

    // A fixed seed makes the random row identical on every run.
    QRandomGenerator random(1254);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random.bounded(256));

    QTest::newRow("random bytes") << noise;
    QTest::newRow("NUL bytes") << "[ACI\0LIS]\r\nFIRMA\0=01\r\n\0\0\0"_ba;
    // A single line just under MaxFileSize with no line ending, so the file is still small enough
    // to be read.
    QTest::newRow("one long line") << QByteArray(IniFile::MaxFileSize - 64, 'x');
    QTest::newRow("unclosed section") << QByteArray("[ACILIS\r\n[\r\n]\r\n=\r\n==\r\n[]=\r\n");
    QTest::newRow("only line endings") << QByteArray("\r\r\n\n\r");
}

// For any content, FIRMA must not be found, the list calls must return, and the write must succeed
// with the old bytes kept as the file's prefix, so new text is only appended.
void TestSettings::damagedFileIsReadAndWritten()
{
    QFETCH(QByteArray, content);
    putFile(content);
    IniFile ini(filePath());

    QCOMPARE(ini.readString(u"ACILIS"_s, u"FIRMA"_s, u"yok"_s), u"yok"_s);
    // The results are ignored; these calls only need to return on damaged input.
    ini.sections();
    ini.keys(u"ACILIS"_s);

    QVERIFY2(ini.writeString(u"ACILIS"_s, u"FIRMA"_s, u"02"_s), qPrintable(ini.errorString()));
    QCOMPARE(ini.readString(u"ACILIS"_s, u"FIRMA"_s, u"yok"_s), u"02"_s);
    QVERIFY(fileBytes().startsWith(content));
}

// Rows fail for one of two reasons: the path cannot be written, or the section, key or value
// cannot be stored as a single-line entry.
void TestSettings::writeFailure_data()
{
    QTest::addColumn<QString>("path");   // relative to the temporary folder
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("missing folder") << u"Ayarlar/Acilis.ini"_s
                                    << u"ACILIS"_s << u"FIRMA"_s << u"01"_s;
    // The folder part is the Acilis.ini that writeFailure writes as a plain file before each row.
    QTest::newRow("folder is a file") << u"Acilis.ini/Acilis.ini"_s
                                      << u"ACILIS"_s << u"FIRMA"_s << u"01"_s;
    // "." names the temporary folder itself, so the target is a directory.
    QTest::newRow("path is a folder") << u"."_s << u"ACILIS"_s << u"FIRMA"_s << u"01"_s;
    QTest::newRow("value on two lines") << u"Acilis.ini"_s
                                        << u"ACILIS"_s << u"FIRMA"_s << u"01\r\n[X]"_s;
    QTest::newRow("key with =") << u"Acilis.ini"_s << u"ACILIS"_s << u"A=B"_s << u"01"_s;
    QTest::newRow("section with ]") << u"Acilis.ini"_s << u"A]B"_s << u"FIRMA"_s << u"01"_s;
    // A key that is only a blank must be refused like an empty one.
    QTest::newRow("empty key") << u"Acilis.ini"_s << u"ACILIS"_s << u" "_s << u"01"_s;
}

// Every refusal must set errorString and leave the existing file byte-identical; the last check
// ensures the missing folder was not created.
void TestSettings::writeFailure()
{
    QFETCH(QString, path);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QByteArray before("[ACILIS]\r\nFIRMA=00\r\n");
    putFile(before);

    // The path is resolved inside this row's temporary folder, so the paths in the data stay
    // relative.
    IniFile ini(m_dir->filePath(path));
    QVERIFY(!ini.writeString(section, key, value));
    QVERIFY(!ini.errorString().isEmpty());
    QCOMPARE(fileBytes(), before);
    QVERIFY(!QFile::exists(m_dir->filePath(u"Ayarlar"_s)));
}

// The read column says whether a file of that size is read at all.
void TestSettings::oversizedFileIsNotRead_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the limit") << IniFile::MaxFileSize << true;
    QTest::newRow("one byte over") << IniFile::MaxFileSize + 1 << false;
    QTest::newRow("200 MB") << qint64(200) * 1024 * 1024 << false;
}

void TestSettings::oversizedFileIsNotRead()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);

    // A real setting first, then padding: the size alone decides.
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The trailing ';' opens a comment line that the zero padding from resize joins, so the
    // padding adds no key.
    const QByteArray setting("[DB_YOL]\r\nYOL=C:\\Veri\r\n;");
    file.write(setting);
    QVERIFY(file.resize(size)); // sparse on disk: the test costs no 200 MB
    file.close();

    IniFile ini(filePath());
    // The same setting is found only when the file is within the limit, so a "yok" result can only
    // come from the size check.
    QCOMPARE(ini.readString(u"DB_YOL"_s, u"YOL"_s, u"yok"_s), read ? u"C:\\Veri"_s : u"yok"_s);
    QCOMPARE(ini.sections().isEmpty(), !read);
    if (read) {
        QCOMPARE(ini.readError(), QString());
        return;
    }
    // readError names the file path. writeString then refuses with the same text and writes
    // nothing, which the final size check confirms.
    const QString expected = u"Ayar dosyası okunamadı: %1\nDosya bir ayar dosyası için fazla büyük "
                             u"(en çok 1 MB olabilir)."_s.arg(filePath());
    QCOMPARE(ini.readError(), expected);
    QVERIFY(!ini.writeString(u"DB_YOL"_s, u"YOL"_s, u"D:\\Veri"_s));
    QCOMPARE(ini.errorString(), expected);
    QCOMPARE(QFileInfo(filePath()).size(), size);
}

// Each row must encode to exactly this string and decode back to the original password.
void TestSettings::passwordVectors_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("encoded");

    // Worked by hand: "A" is 0x41 = 010000|01 -> 16, 16 (01 padded to 010000).
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("1 byte") << u"A"_s << u"xx"_s;
    // 0x41 0x42 = 010000|010100|0010 -> 16, 20, 8 (0010 padded to 001000).
    QTest::newRow("2 bytes") << u"AB"_s << u"x89"_s;
    // 0x41 0x42 0x43 = 010000|010100|001001|000011 -> 16, 20, 9, 3.
    QTest::newRow("3 bytes") << u"ABC"_s << u"x8RW"_s;
    // ş ı = 0xFE 0xFD = 111111|101111|1101 -> 63, 47, 52 (1101 padded to 110100).
    QTest::newRow("Turkish bytes") << u"şı"_s << u"/Ly"_s;
    QTest::newRow("mixed") << u"Şifre123"_s << u"VdFdjd8ZTDT"_s;
    QTest::newRow("all Turkish letters") << u"ğüşıöçĞÜŞİÖÇ"_s << u"wYXq/APGycX+V4Pb"_s;
}

// Checks both directions, so a row fails if either the encoding or the decoding differs.
void TestSettings::passwordVectors()
{
    QFETCH(QString, password);
    QFETCH(QString, encoded);

    QCOMPARE(encodePassword(password), encoded);
    QCOMPARE(decodePassword(encoded), password);
}

// Covers every character that fromWin1254 yields for the bytes 0 to 255.
void TestSettings::passwordEveryByteRoundTrips()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = fromWin1254(all);

    // Every length modulo 3, so each padding case meets every bit pattern.
    for (int length = 0; length <= 3; ++length) {
        // Every substring of length 0 to 3, taken at every start position.
        for (int start = 0; start + length <= text.size(); ++start) {
            const QString part = text.mid(start, length);
            QCOMPARE(decodePassword(encodePassword(part)), part);
        }
    }
    // Finally the whole 256-character text in one call.
    QCOMPARE(decodePassword(encodePassword(text)), text);
}

// Decoding stops at the first character outside the 64-character table and returns the bytes
// completed before it.
void TestSettings::passwordDecodeStopsOutsideTable_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("decoded");

    // "xx" yields A, and '!' stops decoding before the remaining "x8".
    QTest::newRow("after one byte") << u"xx!x8"_s << u"A"_s;
    QTest::newRow("blank") << u"x89 x8RW"_s << u"AB"_s;
    QTest::newRow("padding character") << u"x8RW=="_s << u"ABC"_s;
    // A stop on the first character gives an empty result.
    QTest::newRow("at the start") << u"=x89"_s << QString();
    QTest::newRow("Turkish letter") << u"x8RWş/Ly"_s << u"ABC"_s;
    // One character carries only six bits, less than a byte, so nothing is output.
    QTest::newRow("leftover bits dropped") << u"x"_s << QString();
}

void TestSettings::passwordDecodeStopsOutsideTable()
{
    QFETCH(QString, encoded);
    QFETCH(QString, decoded);

    QCOMPARE(decodePassword(encoded), decoded);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
