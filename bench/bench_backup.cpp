// The compressed backup coder on 64 MiB of company-database pages, next to zlib's level 1
// in gzip framing (what "gzip -1" does) on the same bytes in the same run; and the backup a
// shop really takes: an encrypted company file of 40,000 orders copied by the engine and
// checked, beside a bare copy of the same file, and the coder on that encrypted copy beside
// gzip of the same bytes.
#include "companies/DataFiles.h"
#include "companies/HuffmanCoder.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>
#ifdef LORVANE_BENCH_ZLIB
#include <zlib.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr qsizetype BufferSize = qsizetype(64) << 20;

void fillOrders(db::Database &database);

// An unencrypted company database filled with orders, their garment lines and customers,
// repeated to 64 MiB: the pages a company file holds under its encryption.
QByteArray companyPages()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("company.db"));
    data::createDatabaseFromSchema(file, QString(), data::SchemaKind::Company);
    {
        auto db = db::Database::open(file, QString());
        db->executeScript(QStringLiteral("PRAGMA journal_mode=DELETE;"));
        fillOrders(*db);
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the generated database");
    const QByteArray pages = in.readAll();
    QByteArray buffer;
    buffer.reserve(BufferSize);
    while (buffer.size() < BufferSize)
        buffer.append(pages.left(BufferSize - buffer.size()));
    return buffer;
}

// 4,000 customers and 40,000 orders of 1 to 5 garment lines each.
void fillOrders(db::Database &database)
{
    db::Database *db = &database;
    {
        QRandomGenerator rng(2024);
        const char *items[] = {"Shirt",   "Saree", "Trouser", "Blazer",    "Bedsheet",
                               "Curtain", "Kurta", "Jacket",  "Suit 2 Pc", "Blanket"};
        const char *colours[] = {"White", "Blue", "Black", "Red", "Green", "Cream", "Grey"};
        const char *names[] = {"Ramesh Kumar",   "Sunita Sharma", "Anil Gupta",   "Priya Nair",
                               "Mohammed Iqbal", "Kavita Rao",    "Suresh Patel", "Neha Singh"};
        db::Transaction t(*db);
        for (int a = 1; a <= 4000; ++a)
            db->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile1, "
                                       "Address, City, OpBal) VALUES (?, ?, ?, ?, ?, ?)"),
                        {a, QStringLiteral("%1 %2").arg(QLatin1String(names[a % 8])).arg(a),
                         QStringLiteral("9%1").arg(rng.bounded(100000000, 999999999)),
                         QStringLiteral("%1, Sector %2").arg(rng.bounded(1, 999)).arg(a % 60),
                         QStringLiteral("New Delhi"), 0.0});
        qint64 line = 1;
        for (int v = 1; v <= 40000; ++v) {
            const int account = rng.bounded(1, 4001);
            const QString date = QStringLiteral("2024-%1-%2")
                                     .arg(1 + v / 3500, 2, 10, QLatin1Char('0'))
                                     .arg(1 + v % 28, 2, 10, QLatin1Char('0'));
            const int lines = rng.bounded(1, 6);
            double total = 0;
            for (int l = 0; l < lines; ++l, ++line) {
                const double amount = rng.bounded(30, 900);
                total += amount;
                db->execute(
                    QStringLiteral("INSERT INTO [Transaction] (TransactionID, VoucherID, "
                                   "Date, VchNo, TransactionType, AccountID, AccountName, "
                                   "Qty, ItemID, ItemName, Colour, Remarks, BasicAmount, "
                                   "Subtotal, NoOfTags) VALUES "
                                   "(?, ?, ?, ?, 'Order Form', ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                    {line, v, date, QString::number(v), account,
                     QStringLiteral("Customer %1").arg(account), rng.bounded(1, 4), l + 1,
                     QLatin1String(items[rng.bounded(10)]), QLatin1String(colours[rng.bounded(7)]),
                     rng.bounded(4) == 0 ? QStringLiteral("Stain on collar") : QString(), amount,
                     amount});
            }
            db->execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                       "Date, DeliveryDate, AccountID, AccountName, TotalQty, "
                                       "NetAmount, TotalAmount) VALUES "
                                       "(?, 'Order Form', ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {v, QString::number(v), date, date, account,
                         QStringLiteral("Customer %1").arg(account), lines, total, total});
        }
        t.commit();
    }
}

const QByteArray &input()
{
    static const QByteArray buffer = companyPages();
    return buffer;
}

#ifdef LORVANE_BENCH_ZLIB
// zlib level 1 with the gzip header and trailer, into `out` (reused when large enough).
void gzip1(const QByteArray &in, QByteArray &out)
{
    z_stream z{};
    deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    out.resize(qsizetype(deflateBound(&z, uLong(in.size()))));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
}

void gunzip(const QByteArray &in, qsizetype size, QByteArray &out)
{
    z_stream z{};
    inflateInit2(&z, 15 + 16);
    out.resize(size);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("inflate failed");
    inflateEnd(&z);
}
#else
// Without zlib's headers: Qt's deflate at level 1; it always writes fresh memory.
void gzip1(const QByteArray &in, QByteArray &out)
{
    out = qCompress(in, 1);
}

void gunzip(const QByteArray &in, qsizetype, QByteArray &out)
{
    out = qUncompress(in);
}
#endif

void report(benchmark::State &state, qsizetype coded)
{
    state.SetBytesProcessed(state.iterations() * input().size());
    state.counters["ratio"] = double(coded) / double(input().size());
    state.counters["MB/s"] = benchmark::Counter(double(input().size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Arg 1: the output buffer is kept from one run to the next, so only the coder is timed.
// Arg 0: every run writes into fresh memory, as a backup or restore does, and pays the
// operating system's first touch of each page.
bool reuse(const benchmark::State &state)
{
    return state.range(0) == 1;
}

void BM_HuffmanEncode(benchmark::State &state)
{
    const QByteArray &in = input();
    QByteArray out;
    for (auto _ : state) {
        if (!reuse(state))
            out = QByteArray();
        companies::huffman::encode(in.constData(), in.size(), out);
        benchmark::DoNotOptimize(out.constData());
    }
    report(state, out.size());
}

void BM_HuffmanDecode(benchmark::State &state)
{
    const QByteArray &in = input();
    const QByteArray coded = companies::huffman::encode(in.constData(), in.size());
    QByteArray out;
    for (auto _ : state) {
        if (!reuse(state))
            out = QByteArray();
        companies::huffman::decode(coded.constData(), coded.size(), out);
        benchmark::DoNotOptimize(out.constData());
    }
    if (out != in)
        state.SkipWithError("round trip differs");
    report(state, coded.size());
}

void BM_Gzip1Encode(benchmark::State &state)
{
    const QByteArray &in = input();
    QByteArray out;
    for (auto _ : state) {
        if (!reuse(state))
            out = QByteArray();
        gzip1(in, out);
        benchmark::DoNotOptimize(out.constData());
    }
    report(state, out.size());
}

void BM_Gzip1Decode(benchmark::State &state)
{
    const QByteArray &in = input();
    QByteArray coded;
    gzip1(in, coded);
    QByteArray out;
    for (auto _ : state) {
        if (!reuse(state))
            out = QByteArray();
        gunzip(coded, in.size(), out);
        benchmark::DoNotOptimize(out.constData());
    }
    if (out != in)
        state.SkipWithError("round trip differs");
    report(state, coded.size());
}

BENCHMARK(BM_HuffmanEncode)
    ->ArgName("reuse")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_Gzip1Encode)
    ->ArgName("reuse")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_HuffmanDecode)
    ->ArgName("reuse")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_Gzip1Decode)
    ->ArgName("reuse")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// ---- whole files, as a backup and a restore code them

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString filePath(const char *name)
{
    return folder().filePath(QString::fromLatin1(name));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a benchmark file");
}

// The company pages as a file, its container, and the same pages gzipped at level 1.
void makeFiles()
{
    writeFile(filePath("pages.db"), input());
    writeFile(filePath("pages.bk"),
              companies::huffman::encode(input().constData(), input().size()));
#ifdef LORVANE_BENCH_ZLIB
    QByteArray gz;
    gzip1(input(), gz);
    writeFile(filePath("pages.db.gz"), gz);
#endif
}

// Encodes a file into a container through the block coder, as EncodeFile does without its
// closing message box.
void encodeFile(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot open the benchmark files");
    companies::huffman::Source source;
    source.size = in.size();
    source.read = [&](char *data, qsizetype n) { in.read(data, n); };
    source.rewind = [&] { in.seek(0); };
    companies::huffman::encode(source, [&](const char *data, qsizetype n) { out.write(data, n); });
}

void BM_DecodeFile(benchmark::State &state)
{
    companies::clsHuffman coder;
    for (auto _ : state)
        coder.DecodeFile(filePath("pages.bk"), filePath("decoded.db"));
    report(state, QFileInfo(filePath("pages.bk")).size());
}
BENCHMARK(BM_DecodeFile)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_EncodeFile(benchmark::State &state)
{
    for (auto _ : state)
        encodeFile(filePath("pages.db"), filePath("encoded.bk"));
    report(state, QFileInfo(filePath("encoded.bk")).size());
}
BENCHMARK(BM_EncodeFile)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

#ifdef LORVANE_BENCH_ZLIB
// What gunzip does: inflate the .gz file block by block into the output file.
void BM_GunzipFile(benchmark::State &state)
{
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        gzFile in = gzopen(QFile::encodeName(filePath("pages.db.gz")).constData(), "rb");
        QFile out(filePath("gunzipped.db"));
        if (!in || !out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot open the gzip files");
        gzbuffer(in, 1 << 17);
        int n;
        while ((n = gzread(in, block.data(), unsigned(block.size()))) > 0)
            out.write(block.data(), n);
        gzclose(in);
    }
    report(state, QFileInfo(filePath("pages.db.gz")).size());
}
BENCHMARK(BM_GunzipFile)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
#endif

// The gzip program itself on the same file, started for each run.
void BM_GunzipProgram(benchmark::State &state)
{
    const QByteArray gz = QFile::encodeName(filePath("pages.db.gz"));
    const QByteArray out = QFile::encodeName(filePath("program.db"));
    if (!QFileInfo::exists(filePath("pages.db.gz")) ||
        std::system("gzip --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("no gzip program or file");
        return;
    }
    const std::string command = "gzip -dc '" + gz.toStdString() + "' > '" + out.toStdString() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gzip failed");
    report(state, QFileInfo(filePath("pages.db.gz")).size());
}
BENCHMARK(BM_GunzipProgram)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// ---- the backup a shop takes

// The company "Data 1" of a temporary application folder, encrypted with the company
// password as every company file is, holding the same orders as the pages above.
BenchCompany &encryptedCompany()
{
    static BenchCompany *company = [] {
        auto *c = new BenchCompany;
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        fillOrders(data::CompanyDb());
        data::CloseCompanyDatabase();
        return c;
    }();
    return *company;
}

QString companyFile()
{
    return QDir(data::DataPath).filePath(data::CompanyDatabaseName);
}

// "Create Backup" as the clerk waits for it: the engine's copy of the encrypted company,
// checked and moved into place. "copy ms" is a bare copy of the same file in the same
// iterations (read and written whole, as the operating system copies a file); "x copy"
// the ratio.
void BM_CompanyBackup(benchmark::State &state)
{
    encryptedCompany();
    const QString backup = filePath("company.bkp");
    const QString copy = filePath("company-copy.db");
    QElapsedTimer timer;
    double backupSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        timer.start();
        companies::backupCompanyDatabase(data::DataPath, backup);
        const double b = double(timer.nsecsElapsed()) / 1e9;
        QFile::remove(copy);
        timer.start();
        if (!QFile::copy(companyFile(), copy)) {
            state.SkipWithError("cannot copy the company file");
            return;
        }
        const double c = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(b);
        backupSeconds += b;
        copySeconds += c;
    }
    state.SetLabel(QStringLiteral("%1 MiB")
                       .arg(double(QFileInfo(companyFile()).size()) / double(1 << 20), 0, 'f', 1)
                       .toStdString());
    state.counters["copy ms"] = 1e3 * copySeconds / double(state.iterations());
    state.counters["x copy"] = backupSeconds / copySeconds;
}
BENCHMARK(BM_CompanyBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The coder on the encrypted backup (what a compressed container of a shop's backup holds)
// beside gzip -1 of the same bytes in the same iterations: "gzip ms", "x gzip". Encrypted
// pages do not compress: "ratio" is the container's size to the file's, "gzip ratio" gzip's.
void BM_EncodeEncryptedBackup(benchmark::State &state)
{
    encryptedCompany();
    const QString backup = filePath("company.bkp");
    if (!QFileInfo::exists(backup))
        companies::backupCompanyDatabase(data::DataPath, backup);
    QFile file(backup);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the backup");
        return;
    }
    const QByteArray in = file.readAll();
    QByteArray coded, gz;
    QElapsedTimer timer;
    double coderSeconds = 0, gzipSeconds = 0;
    for (auto _ : state) {
        timer.start();
        coded = QByteArray();
        companies::huffman::encode(in.constData(), in.size(), coded);
        const double c = double(timer.nsecsElapsed()) / 1e9;
        timer.start();
        gz = QByteArray();
        gzip1(in, gz);
        const double g = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(c);
        coderSeconds += c;
        gzipSeconds += g;
    }
    state.SetBytesProcessed(state.iterations() * in.size());
    state.counters["gzip ms"] = 1e3 * gzipSeconds / double(state.iterations());
    state.counters["x gzip"] = coderSeconds / gzipSeconds;
    state.counters["ratio"] = double(coded.size()) / double(in.size());
    state.counters["gzip ratio"] = double(gz.size()) / double(in.size());
}
BENCHMARK(BM_EncodeEncryptedBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The most memory a fresh coding process holds while it codes the 64 MiB file (Arg 1:
// encode, 2: decode), beside one that codes nothing (Arg 0): bench_backup_process, which
// links the coder and Qt Core only. "peak MiB" is the process's high-water mark of resident
// memory; "coder MiB" what the coding added to that of the process that codes nothing (the
// libraries every Qt program maps, shared with every other such process). This program
// itself, linking the windows libraries, maps some 10 MiB more of them before it codes.
double peakOfProcess(const char *what)
{
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_backup_process"),
                {QString::fromLatin1(what),
                 filePath(qstrcmp(what, "decode") == 0 ? "pages.bk" : "pages.db"),
                 filePath("child.out")});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

void BM_PeakMemory(benchmark::State &state)
{
    const char *what[] = {"none", "encode", "decode"};
    double peakMiB = 0, noneMiB = 0;
    for (auto _ : state) {
        peakMiB = peakOfProcess(what[state.range(0)]);
        noneMiB = peakOfProcess("none");
    }
    if (peakMiB < 0 || noneMiB < 0) {
        state.SkipWithError("the coding process failed");
        return;
    }
    state.SetLabel(what[state.range(0)]);
    state.counters["peak MiB"] = peakMiB;
    state.counters["coder MiB"] = peakMiB - noneMiB;
}
BENCHMARK(BM_PeakMemory)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeFiles();
    input(); // built once, outside the timings
    const int result = runBenchmarks();
    data::CloseAllDatabases();
    return result;
}
