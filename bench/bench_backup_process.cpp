// The child of bench_backup's BM_PeakMemory: one backup or restore coding of a file, as the
// coder's own process, then the high-water mark of its resident memory (VmHWM, KiB) on
// standard output. It links the companies core only (Qt Core and the coder), so what it
// reports is the coder's memory over the least a Qt program maps; "none" codes nothing and
// gives that least.
//
//   bench_backup_process none|encode|decode <from> <to>
#include "companies/HuffmanCoder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString from = QString::fromLocal8Bit(argv[2]);
    const QString to = QString::fromLocal8Bit(argv[3]);
    try {
        if (qstrcmp(argv[1], "encode") == 0)
            companies::clsHuffman().encodeFile(from, to);
        else if (qstrcmp(argv[1], "decode") == 0)
            companies::clsHuffman().DecodeFile(from, to);
        else if (qstrcmp(argv[1], "none") != 0)
            return 2;
    } catch (const companies::HuffmanError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("%s\n", line.mid(6).trimmed().split(' ').first().constData());
    return 0;
}
