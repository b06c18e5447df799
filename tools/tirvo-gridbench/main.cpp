// Times the data grid on a million movement-like rows held in memory: showing it, one typed
// filter character, grouping by a column with footer sums, and exporting 65,000 rows. Each
// figure stands beside a plain loop over the same rows doing the least the step needs, so the
// grid's own cost shows as a ratio. No database is needed.
#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridOperations.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

constexpr int ExportRows = 65000;

// Deterministic pseudo-random source. The fixed starting state means every run and every call to
// movements() produces the same rows, so timings and hit counts compare on identical data.
class Random
{
public:
    // Advances a 64-bit linear congruential state, then keeps its top 31 bits (shift by 33) and
    // reduces them modulo n. n must be nonzero, since % 0 is undefined. For example, below(3)
    // yields 0, 1 or 2.
    quint32 below(quint32 n)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state_ >> 33) % n;
    }

private:
    // Changing this seed changes every generated row, and with it the filter hit counts, the group
    // count and the export size.
    quint64 state_ = 20090102;
};

// Sixteen first names, indexed by i % 16 in clientName. Several contain ş, so the "ş" filter keeps
// only part of the rows.
const QStringList FirstNames{u"Ahmet"_s, u"Ayşe"_s, u"Çağrı"_s, u"Şükrü"_s, u"İlker"_s, u"Işıl"_s, u"Ömer"_s, u"Ümit"_s,
                             u"Gülşen"_s, u"Mehmet"_s, u"Zeynep"_s, u"Oğuz"_s, u"Ilgaz"_s, u"Selin"_s, u"Hakan"_s, u"Derya"_s};
// Fourteen last names, indexed by (i / 16) % 14 in clientName and by below(14) for the staff
// column. Those divisors must match the list sizes.
const QStringList LastNames{u"Yılmaz"_s, u"Öztürk"_s, u"Çelik"_s, u"Şahin"_s, u"Doğan"_s, u"Kılıç"_s, u"Aydın"_s,
                            u"Özdemir"_s, u"Arslan"_s, u"Koç"_s, u"Kurt"_s, u"Işık"_s, u"Güneş"_s, u"Erdoğan"_s};

// Builds a name that is distinct for each client because the index is appended. The first arg
// fills %1 and %2, and the second fills %3. For example, i = 17 gives FirstNames[1] and
// LastNames[(17/16)%14 = 1], then " 17".
QString clientName(quint32 i)
{
    return u"%1 %2 %3"_s.arg(FirstNames[qsizetype(i % 16)], LastNames[qsizetype((i / 16) % 14)]).arg(i);
}

// One dataset field as passed to declareField: its name, type and scale.
struct FieldDecl {
    const char* field;
    fb::FieldType type;
    int scale;
};

// The position in this table is the field index. movements() sets values by position f, so these
// entries and the row vector must stay in the same order.
const FieldDecl Fields[] = {
    {"ID", fb::FieldType::Integer, 0},          {"TARIH", fb::FieldType::Date, 0},
    {"EVRAK_NO", fb::FieldType::Text, 0},       {"MUVEKKIL", fb::FieldType::Text, 0},
    {"DOSYA_NO", fb::FieldType::Text, 0},       {"ADI_UNVANI", fb::FieldType::Text, 0},
    {"MAHKEME", fb::FieldType::Text, 0},        {"KONUSU", fb::FieldType::Text, 0},
    {"ODEME_SEKLI", fb::FieldType::Text, 0},    {"ACIKLAMA", fb::FieldType::Text, 0},
    {"KAPANDI", fb::FieldType::Text, 0},        {"BORCU", fb::FieldType::Integer, -2},
    {"ALACAGI", fb::FieldType::Integer, -2},    {"ISLEM_TURU1", fb::FieldType::Text, 0},
    {"ISLEM_TURU_DETAY1", fb::FieldType::Text, 0}, {"TUTAR", fb::FieldType::Integer, -2},
    {"BORC_ALACAK", fb::FieldType::Integer, 0},
};

// Rows like those of the movement list: 10,000 clients, 30,000 case files, a few dozen staff,
// courts and operation types; every third movement a debit, the others credits.
std::unique_ptr<fb::Dataset> movements(int count)
{
    // Declares every field before open(), then fills the dataset row by row.
    auto data = std::make_unique<fb::Dataset>(u"movements"_s);
    for (const FieldDecl& s : Fields)
        data->declareField(QString::fromLatin1(s.field), s.type, s.scale);
    data->open();
    Random random;
    const QDate start(2005, 1, 1);
    // Random draws happen in a fixed order: the client, file and debit lines, then the braced row
    // list, which evaluates left to right. Reordering fields therefore changes the generated
    // values.
    for (int i = 0; i < count; ++i) {
        const quint32 client = random.below(10000);
        // Each client owns three consecutive file numbers, giving 30,000 in all. For example,
        // client 5 gets file 15, 16 or 17.
        const quint32 file = client * 3 + random.below(3);
        // One outcome in three means roughly a third of rows are debits. The amount goes to BORCU
        // for debits and to ALACAGI otherwise, and the other column gets 0.
        const bool debit = random.below(3) == 0;
        const qint64 amount = qint64(random.below(5000000));
        std::vector<QVariant> row{
            qlonglong(i + 1),
            start.addDays(random.below(5000)),
            u"E-%1"_s.arg(random.below(900000)),
            clientName(client),
            u"%1/%2"_s.arg(2005 + file % 15).arg(file),
            u"Av. %1"_s.arg(LastNames[qsizetype(random.below(14))]),
            u"İstanbul %1. Asliye Hukuk"_s.arg(random.below(200)),
            u"Alacak davası"_s,
            random.below(2) ? u"Nakit"_s : u"Havale"_s,
            u"Açıklama %1"_s.arg(i),
            random.below(4) == 0 ? u"True"_s : u"False"_s,
            debit ? QVariant(qlonglong(amount)) : QVariant(qlonglong(0)),
            debit ? QVariant(qlonglong(0)) : QVariant(qlonglong(amount)),
            debit ? u"Masraf"_s : u"Tahsilat"_s,
            u"İşlem %1"_s.arg(random.below(100)),
            qlonglong(amount),
            qlonglong(debit ? 1 : 2),
        };
        // append, then setCurrentValue for each field by index, then post commits one row.
        data->append();
        for (std::size_t f = 0; f < row.size(); ++f)
            data->setCurrentValue(int(f), row[f]);
        data->post();
    }
    // Leaves the cursor on the first row before handing the dataset over.
    data->first();
    return data;
}

// Each column's id and field equal the dataset field name. Only BORCU and ALACAGI are summable, so
// they are the ones the grouping step sums in footers. The last four columns sit in the FixedRight
// band.
QList<grid::GridColumn> movementColumns()
{
    using grid::Band;
    using grid::ColumnKind;
    auto text = [](const QString& id, const QString& caption, int width, Band band = Band::Main) {
        return grid::GridColumn{.id = id, .caption = caption, .field = id, .width = width, .band = band};
    };
    auto amount = [](const QString& id, const QString& caption, Band band, bool summable) {
        return grid::GridColumn{.id = id, .caption = caption, .field = id, .width = 85, .band = band,
                                .kind = ColumnKind::Amount, .summable = summable};
    };
    return {
        {.id = u"TARIH"_s, .caption = u"Tarih"_s, .field = u"TARIH"_s, .width = 75, .kind = ColumnKind::Date},
        text(u"EVRAK_NO"_s, u"Evrak No"_s, 85),
        text(u"MUVEKKIL"_s, u"Müvekkil"_s, 150),
        text(u"DOSYA_NO"_s, u"Dosya No"_s, 100),
        text(u"ADI_UNVANI"_s, u"Personel"_s, 150),
        text(u"MAHKEME"_s, u"Mahkeme"_s, 150),
        text(u"KONUSU"_s, u"Konusu"_s, 175),
        text(u"ODEME_SEKLI"_s, u"Ödeme Şekli"_s, 120),
        text(u"ACIKLAMA"_s, u"Açıklama"_s, 175),
        {.id = u"KAPANDI"_s, .caption = u"Dosya Kapandı"_s, .field = u"KAPANDI"_s, .width = 85, .kind = ColumnKind::CheckBox},
        amount(u"BORCU"_s, u"Borcu"_s, Band::Main, true),
        amount(u"ALACAGI"_s, u"Alacağı"_s, Band::Main, true),
        text(u"ISLEM_TURU1"_s, u"İşlem Türü"_s, 120, Band::FixedRight),
        text(u"ISLEM_TURU_DETAY1"_s, u"Yapılan İşlem"_s, 120, Band::FixedRight),
        amount(u"TUTAR"_s, u"İşlem Tutarı"_s, Band::FixedRight, false),
        {.id = u"BORC_ALACAK"_s, .caption = u" "_s, .field = u"BORC_ALACAK"_s, .width = 25, .band = Band::FixedRight,
         .kind = ColumnKind::Icon},
    };
}

// Converts nanoseconds to fractional milliseconds. For example, 1,234,567 ns becomes 1.234567 ms.
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lets the grid lay itself out and paint what changed.
void settle(grid::DataGrid& g)
{
    // Delivers pending show, resize and layout events, then repaints synchronously so the paint
    // cost falls inside the timed span.
    QApplication::processEvents();
    g.repaint();
}

// One result line. plainMs is the baseline loop; aim is a printed target, left empty where none
// applies.
struct Figure {
    QString step;
    double gridMs;
    double plainMs;
    QString aim;
};

} // namespace

int main(int argc, char** argv)
{
    // Must run before QApplication is built. It lets the benchmark run without a display unless
    // the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tirvo-gridbench"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Veri tablosunun hızını bellekteki hareket satırlarında ölçer."_s);
    parser.addHelpOption();
    const QCommandLineOption rowsOption(u"rows"_s, u"Satır sayısı."_s, u"N"_s, u"1000000"_s);
    parser.addOption(rowsOption);
    parser.process(app);
    // A non-numeric --rows value converts to 0 and so becomes 65,000.
    const int rowCount = std::max(ExportRows, parser.value(rowsOption).toInt());
    QTextStream out(stdout);

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<fb::Dataset> data = movements(rowCount);
    out << u"%1 satır hazırlandı: %2 ms\n"_s.arg(rowCount).arg(msSince(timer), 0, 'f', 0) << Qt::flush;
    // The baseline loops read the RowStore directly by field index, bypassing the grid.
    const fb::RowStore& rows = data->rows();
    const int client = data->fieldIndex(u"MUVEKKIL"_s);
    const int debit = data->fieldIndex(u"BORCU"_s);
    const int credit = data->fieldIndex(u"ALACAGI"_s);
    std::vector<Figure> figures;

    // Show: the model over every row and the first paint.
    timer.restart();
    // The timed span covers building the model over every row plus the first paint.
    grid::DataGrid g;
    g.setColumns(movementColumns());
    g.setDataset(data.get());
    g.resize(1200, 700);
    g.show();
    settle(g);
    const double showMs = msSince(timer);
    timer.restart();
    // Accumulates string sizes so the baseline loop has an effect. The total is reported as tamam
    // or ? in the summary.
    qint64 touched = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        touched += rows.utf8(r, client).size();
    figures.push_back({u"Gösterme"_s, showMs, msSince(timer), QString()});

    // One typed character, then a second narrowing it.
    timer.restart();
    // The first filter, then a narrower second one, then a clear and the same first filter again.
    // The repeat is reported as the second figure, measured after the column has already been
    // filtered once.
    g.setFilterText(u"MUVEKKIL"_s, u"ş"_s);
    settle(g);
    const double firstMs = msSince(timer);
    // The row count after the first character is printed beside the baseline's hit count for
    // comparison.
    const int afterFirst = g.visibleRowCount();
    timer.restart();
    g.setFilterText(u"MUVEKKIL"_s, u"şa"_s);
    settle(g);
    const double secondMs = msSince(timer);
    g.clearFilters();
    settle(g);
    timer.restart();
    g.setFilterText(u"MUVEKKIL"_s, u"ş"_s);
    settle(g);
    const double warmMs = msSince(timer);
    timer.restart();
    int plainHits = 0;
    // A byte-level substring search on UTF-8 with no case folding. All three filter figures
    // compare against this single loop.
    const std::string_view needle = "ş";
    for (int r = 0; r < rows.rowCount(); ++r)
        plainHits += rows.utf8(r, client).find(needle) != std::string_view::npos;
    const double plainFilterMs = msSince(timer);
    figures.push_back({u"Filtre: ilk harf (ilk kez, katlama dahil)"_s, firstMs, plainFilterMs, u"< 100 ms"_s});
    figures.push_back({u"Filtre: ilk harf (katlanmış sütunla)"_s, warmMs, plainFilterMs, u"< 100 ms"_s});
    figures.push_back({u"Filtre: ikinci harf (daraltma)"_s, secondMs, plainFilterMs, u"< 100 ms"_s});
    g.clearFilters();
    settle(g);

    // Group by client with footer sums of debit and credit.
    timer.restart();
    g.groupBy(u"MUVEKKIL"_s);
    settle(g);
    const double groupMs = msSince(timer);
    timer.restart();
    // Keys are string_views into the RowStore, so they are valid only while data lives.
    // sums.size() is printed as the group count.
    std::unordered_map<std::string_view, std::pair<qint64, qint64>> sums;
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto& s = sums[rows.utf8(r, client)];
        s.first += rows.integer(r, debit);
        s.second += rows.integer(r, credit);
    }
    const double plainGroupMs = msSince(timer);
    figures.push_back({u"Gruplama (müvekkil, alt toplamlar)"_s, groupMs, plainGroupMs, u"< 1000 ms"_s});
    timer.restart();
    g.expandAll();
    settle(g);
    // Expanding is set beside the grouping baseline, because no separate loop exists for it.
    figures.push_back({u"Tüm grupları aç"_s, msSince(timer), plainGroupMs, QString()});
    timer.restart();
    g.clearGrouping();
    settle(g);
    // Has no baseline, so plainMs is 0.
    figures.push_back({u"Gruplamayı kaldır"_s, msSince(timer), 0, QString()});

    // Export 65,000 rows to .xls.
    std::unique_ptr<fb::Dataset> part = movements(ExportRows);
    grid::DataGrid exported;
    exported.setColumns(movementColumns());
    exported.setDataset(part.get());
    QTemporaryDir dir;
    // Test mode keeps the file and message dialogs from blocking. queueChoice supplies the path
    // the export's save dialog returns.
    widgets::FileDialog::setTestMode(true);
    widgets::MessageBox::setTestMode(true);
    widgets::FileDialog::queueChoice(dir.filePath(u"hareket.xls"_s), 0);
    timer.restart();
    grid::exportToExcel(&exported, nullptr);
    const double exportMs = msSince(timer);
    // The file size reserves the text buffer and is printed. QFileInfo reports 0 if no file was
    // written.
    const qint64 exportBytes = QFileInfo(dir.filePath(u"hareket.xls"_s)).size();
    timer.restart();
    {
        // The same cells as text, one line a row, written out.
        QByteArray csv;
        csv.reserve(exportBytes);
        const fb::RowStore& few = part->rows();
        // Text columns contribute their UTF-8 followed by ';'. Other columns also get their
        // integer value and ';'.
        for (int r = 0; r < few.rowCount(); ++r) {
            for (int c = 0; c < few.columnCount(); ++c) {
                const std::string_view text = few.utf8(r, c);
                csv.append(text.data(), qsizetype(text.size()));
                csv.append(few.type(c) == fb::FieldType::Text ? ";" : QByteArray::number(few.integer(r, c)) + ';');
            }
            csv.append('\n');
        }
        QFile file(dir.filePath(u"hareket.csv"_s));
        // If the file cannot be opened, nothing is written but the timing is still recorded.
        if (file.open(QIODevice::WriteOnly))
            file.write(csv);
    }
    figures.push_back({u"Excel'e aktar (65.000 satır, .xls)"_s, exportMs, msSince(timer), QString()});
    // Any message box recorded in test mode is treated as an export error, and only the first is
    // printed.
    if (!widgets::MessageBox::shown().isEmpty())
        out << u"UYARI: aktarma hatası: "_s << widgets::MessageBox::shown().first().text << '\n';

    // Column widths 42, 10, 14 and 12 here match the per-row justification below.
    out << '\n'
        << u"Adım"_s.leftJustified(42) << u"Tablo ms"_s.rightJustified(10) << u"Düz döngü ms"_s.rightJustified(14)
        << u"Hedef"_s.rightJustified(12) << '\n';
    for (const Figure& f : figures)
        out << f.step.leftJustified(42) << QString::number(f.gridMs, 'f', 1).rightJustified(10)
            << QString::number(f.plainMs, 'f', 1).rightJustified(14) << f.aim.rightJustified(12) << '\n';
    // The summary lets the filter and grouping results be checked against the baselines.
    out << u"\nİlk harften sonra %1 satır; düz döngüde %2. Gruplar: %3. Aktarılan dosya %4 bayt. (%5)\n"_s
               .arg(afterFirst)
               .arg(plainHits)
               .arg(sums.size())
               .arg(exportBytes)
               .arg(touched > 0 ? u"tamam"_s : u"?"_s);
    return 0;
}
