/*
 * Qt Test cases for the text helpers. They cover Windows-1254 conversion in both directions, and
 * money and fixed-point formatting with '.' between thousands and ',' before decimals. They also
 * cover dd.MM.yyyy dates and hh:mm:ss times, plus the date ranges that presetRange derives from a
 * day. Each data function fills rows that its test fetches and checks with QCOMPARE. A
 * QTest::toString specialisation makes a failed range comparison print both ranges as formatted
 * dates.
 */
#include "text/DatePresets.h"
#include "text/TextFormat.h"
#include "text/Win1254.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace platform;

// Lets DatePreset serve as a QTest data column in presets_data.
Q_DECLARE_METATYPE(platform::DatePreset)

namespace QTest {
// QCOMPARE calls this to print DateRange values on failure; it builds "from - to" with formatDate
// and hands it to the QString overload, which returns a string that QTest frees.
template<>
char *toString(const platform::DateRange &range)
{
    return toString(formatDate(range.from) + u" - "_s + formatDate(range.to));
}
} // namespace QTest

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void win1254Mapping_data();
    void win1254Mapping();
    void win1254EveryByteRoundTrips();
    void win1254Unmappable_data();
    void win1254Unmappable();


    void money_data();
    void money();
    void formatFixed_data();
    void formatFixed();

    void dates_data();
    void dates();
    void dateAndTimeFormatting();

    void presets_data();
    void presets();
};

// Rows are named by the byte in two hex digits, for example "FD" for ı.
void TestText::win1254Mapping_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("byte");

    // The Turkish letters, including the six that replace Latin-1 letters.
    const QList<std::pair<char16_t, int>> turkish = {
        {u'ç', 0xE7}, {u'Ç', 0xC7}, {u'ğ', 0xF0}, {u'Ğ', 0xD0}, {u'ı', 0xFD}, {u'İ', 0xDD},
        {u'ö', 0xF6}, {u'Ö', 0xD6}, {u'ş', 0xFE}, {u'Ş', 0xDE}, {u'ü', 0xFC}, {u'Ü', 0xDC},
    };
    // The Windows block 0x80-0x9F, all defined characters.
    const QList<std::pair<char16_t, int>> windowsBlock = {
        {u'€', 0x80}, {u'‚', 0x82}, {u'ƒ', 0x83}, {u'„', 0x84}, {u'…', 0x85}, {u'†', 0x86},
        {u'‡', 0x87}, {u'ˆ', 0x88}, {u'‰', 0x89}, {u'Š', 0x8A}, {u'‹', 0x8B}, {u'Œ', 0x8C},
        {u'‘', 0x91}, {u'’', 0x92}, {u'“', 0x93}, {u'”', 0x94}, {u'•', 0x95}, {u'–', 0x96},
        {u'—', 0x97}, {u'˜', 0x98}, {u'™', 0x99}, {u'š', 0x9A}, {u'›', 0x9B}, {u'œ', 0x9C},
        {u'Ÿ', 0x9F},
    };
    // Plain ASCII and Latin-1 letters that keep their place.
    const QList<std::pair<char16_t, int>> latin = {
        {u'A', 0x41}, {u'~', 0x7E}, {u'é', 0xE9}, {u'ß', 0xDF}, {u'\u00A0', 0xA0}, {u'ÿ', 0xFF},
    };
    // The three lists feed one set of rows; each pair gives one row.
    for (const auto &table : {turkish, windowsBlock, latin}) {
        for (const auto &[character, byte] : table)
            QTest::addRow("%02X", byte) << QString(QChar(character)) << byte;
    }
}

// Each pair must convert in both directions, and the character must report that it has a byte.
void TestText::win1254Mapping()
{
    QFETCH(QString, character);
    QFETCH(int, byte);

    QCOMPARE(toWin1254(character), QByteArray(1, char(byte)));
    QCOMPARE(fromWin1254(QByteArray(1, char(byte))), character);
    QVERIFY(hasWin1254Byte(character.front()));
}

// All 256 bytes must decode to 256 characters and encode back to the same bytes, so no two bytes
// share a character.
void TestText::win1254EveryByteRoundTrips()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));

    const QString text = fromWin1254(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(toWin1254(text), all);
}

void TestText::win1254Unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // Latin-1 letters whose places the Turkish letters took have no byte.
    QTest::newRow("Latin-1 letters replaced") << u"ÐÝÞðýþ"_s << QByteArray("??????");
    QTest::newRow("Windows-1252 only") << u"Žž"_s << QByteArray("??");
    QTest::newRow("other scripts") << u"aĀЖ中b"_s << QByteArray("a???b");
    // The emoji is two UTF-16 code units in QString, yet it becomes a single '?'.
    QTest::newRow("outside the BMP is one character") << u"x\U0001F600y"_s << QByteArray("x?y");
}

void TestText::win1254Unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(toWin1254(text), bytes);
    // Only the ASCII letters of these texts have a byte; a surrogate half never has.
    for (const QChar ch : std::as_const(text))
        QCOMPARE(hasWin1254Byte(ch), ch.unicode() < 0x80);
}

// Amounts are in kuruş, so 123450 is shown as 1.234,50.
void TestText::money_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("signedForm");

    // The signed form adds one trailing blank in every row here, for negative amounts as well as
    // the rest.
    QTest::newRow("zero") << qint64(0) << u"0,00"_s << u"0,00 "_s;
    QTest::newRow("one kuruş") << qint64(1) << u"0,01"_s << u"0,01 "_s;
    QTest::newRow("minus five kuruş") << qint64(-5) << u"-0,05"_s << u"-0,05 "_s;
    QTest::newRow("below a thousand") << qint64(99999) << u"999,99"_s << u"999,99 "_s;
    QTest::newRow("one thousand") << qint64(100000) << u"1.000,00"_s << u"1.000,00 "_s;
    QTest::newRow("1234.5") << qint64(123450) << u"1.234,50"_s << u"1.234,50 "_s;
    QTest::newRow("-12.5") << qint64(-1250) << u"-12,50"_s << u"-12,50 "_s;
    QTest::newRow("-1234567.89") << qint64(-123456789) << u"-1.234.567,89"_s << u"-1.234.567,89 "_s;
    QTest::newRow("large") << qint64(123456789012) << u"1.234.567.890,12"_s
                           << u"1.234.567.890,12 "_s;
    // The int64 extremes must format without overflow; the magnitude of min ends in 808, one more
    // than the 807 of max.
    QTest::newRow("int64 max") << std::numeric_limits<qint64>::max()
                               << u"92.233.720.368.547.758,07"_s << u"92.233.720.368.547.758,07 "_s;
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min()
                               << u"-92.233.720.368.547.758,08"_s << u"-92.233.720.368.547.758,08 "_s;
}

void TestText::money()
{
    QFETCH(qint64, cents);
    QFETCH(QString, plain);
    QFETCH(QString, signedForm);

    QCOMPARE(formatMoney(cents), plain);
    QCOMPARE(formatMoneySigned(cents), signedForm);
}

// raw is an integer with decimals implied digits after the comma; for example, 1234567 with 3
// decimals gives 1.234,567.
void TestText::formatFixed_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no decimals") << qint64(1234) << 0 << u"1.234"_s;
    QTest::newRow("no decimals, negative") << qint64(-1234567) << 0 << u"-1.234.567"_s;
    QTest::newRow("no decimals, zero") << qint64(0) << 0 << u"0"_s;
    QTest::newRow("three decimals") << qint64(1234567) << 3 << u"1.234,567"_s;
    // Missing leading digits are filled with zeros: -5 with 4 decimals gives -0,0005.
    QTest::newRow("more decimals than digits") << qint64(-5) << 4 << u"-0,0005"_s;
}

void TestText::formatFixed()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(QString, shown);

    QCOMPARE(platform::formatFixed(raw, decimals), shown);
}

// Only day.month.year with a four-digit year parses, with one- or two-digit day and month and
// surrounding blanks allowed; anything else gives an invalid QDate.
void TestText::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    QTest::newRow("two-digit day and month") << u"02.01.2009"_s << QDate(2009, 1, 2);
    QTest::newRow("one-digit day and month") << u"2.1.2009"_s << QDate(2009, 1, 2);
    QTest::newRow("blanks around") << u" 29.02.2024 "_s << QDate(2024, 2, 29);
    QTest::newRow("no such day") << u"29.02.2023"_s << QDate();
    QTest::newRow("ISO form") << u"2009-01-02"_s << QDate();
    QTest::newRow("slashes") << u"02/01/2009"_s << QDate();
    QTest::newRow("two-digit year") << u"02.01.09"_s << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestText::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);

    QCOMPARE(parseDate(text), date);
    // Formatting a parsed date and parsing the result again must give the same date, so formatDate
    // output is always accepted by parseDate.
    if (date.isValid())
        QCOMPARE(parseDate(formatDate(date)), date);
}

// Invalid dates and times format as empty strings, and 24:00:00 is rejected as a time.
void TestText::dateAndTimeFormatting()
{
    QCOMPARE(formatDate(QDate(2009, 1, 2)), u"02.01.2009"_s);
    QCOMPARE(formatDate(QDate()), QString());

    QCOMPARE(formatTime(QTime(9, 5, 7)), u"09:05:07"_s);
    QCOMPARE(formatTime(QTime()), QString());
    QCOMPARE(parseTime(u"23:59:59"_s), QTime(23, 59, 59));
    QCOMPARE(parseTime(u"24:00:00"_s), QTime());
}

// Each row takes one day and expects a range: the day itself, the day before, Monday to Sunday of
// its week, or the whole month or year.
void TestText::presets_data()
{
    QTest::addColumn<DatePreset>("preset");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    QTest::newRow("daily") << DatePreset::Daily << QDate(2024, 2, 29)
                           << QDate(2024, 2, 29) << QDate(2024, 2, 29);
    QTest::newRow("yesterday on 1 March, leap year") << DatePreset::Yesterday << QDate(2024, 3, 1)
                                                     << QDate(2024, 2, 29) << QDate(2024, 2, 29);
    QTest::newRow("yesterday on 1 March") << DatePreset::Yesterday << QDate(2023, 3, 1)
                                          << QDate(2023, 2, 28) << QDate(2023, 2, 28);
    QTest::newRow("yesterday on 1 January") << DatePreset::Yesterday << QDate(2009, 1, 1)
                                            << QDate(2008, 12, 31) << QDate(2008, 12, 31);
    QTest::newRow("week across new year, Wednesday") << DatePreset::Weekly << QDate(2008, 12, 31)
                                                     << QDate(2008, 12, 29) << QDate(2009, 1, 4);
    // 1 January 2010 is a Friday, so its week starts on Monday 28 December 2009.
    QTest::newRow("week 53, Friday") << DatePreset::Weekly << QDate(2010, 1, 1)
                                     << QDate(2009, 12, 28) << QDate(2010, 1, 3);
    QTest::newRow("week on a Sunday") << DatePreset::Weekly << QDate(2009, 1, 4)
                                      << QDate(2008, 12, 29) << QDate(2009, 1, 4);
    QTest::newRow("week on a Monday") << DatePreset::Weekly << QDate(2008, 12, 29)
                                      << QDate(2008, 12, 29) << QDate(2009, 1, 4);
    QTest::newRow("February, leap year") << DatePreset::Monthly << QDate(2024, 2, 15)
                                         << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    // 2100 is divisible by 100 but not by 400, so its February ends on the 28th.
    QTest::newRow("February, 2100 not leap") << DatePreset::Monthly << QDate(2100, 2, 1)
                                             << QDate(2100, 2, 1) << QDate(2100, 2, 28);
    QTest::newRow("December") << DatePreset::Monthly << QDate(2008, 12, 31)
                              << QDate(2008, 12, 1) << QDate(2008, 12, 31);
    QTest::newRow("year") << DatePreset::Yearly << QDate(2024, 2, 29)
                          << QDate(2024, 1, 1) << QDate(2024, 12, 31);
}

void TestText::presets()
{
    QFETCH(DatePreset, preset);
    QFETCH(QDate, day);
    QFETCH(QDate, from);
    QFETCH(QDate, to);

    // The parentheses keep the brace list's comma from splitting the QCOMPARE macro arguments.
    QCOMPARE(presetRange(preset, day), (DateRange{from, to}));
}

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
