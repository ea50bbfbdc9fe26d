// descriptor-dump FILE [OUTPUT]: writes a binary descriptor file as the
// readable source descriptor-compile takes (to standard output when no
// OUTPUT is given).

#include "engine/descriptor_format.h"
#include "engine/descriptor_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Same shape as in descriptor-compile: tool prefix, standard error, exit code 1.
int fail(const QString& message) {
    QTextStream(stderr) << "descriptor-dump: " << message << Qt::endl;
    return 1;
}

// Byte size the decoded counts call for: the header plus each table's entries at their fixed
// sizes, computed in qint64 so the products cannot overflow int.
qint64 announcedSize(const DescriptorTables& tables) {
    return DescriptorLayout::headerSize +
           qint64(tables.timed.size()) * DescriptorLayout::timedEntrySize +
           qint64(tables.random.size()) * DescriptorLayout::randomEntrySize +
           qint64(tables.programStarts.size()) * DescriptorLayout::programStartEntrySize;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2 || arguments.size() > 3)
        return fail(QStringLiteral("usage: descriptor-dump FILE [OUTPUT]"));
    const QString inputPath = arguments.at(1);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(inputPath + QStringLiteral(": ") + input.errorString());
    // Reads at most maxFileSize bytes, so anything in a longer file past that point is ignored.
    const QByteArray bytes = input.read(DescriptorLayout::maxFileSize);
    const std::optional<DescriptorTables> tables = decodeDescriptor(bytes);
    if (!tables)
        return fail(inputPath + QStringLiteral(": not a descriptor file (shorter than its header, "
                                               "or a count below 0 or above %1)")
                                    .arg(DescriptorTables::maxEntries));
    // A file shorter than its counts imply still decodes; this only warns and dumping goes on.
    if (bytes.size() < announcedSize(*tables))
        QTextStream(stderr) << "descriptor-dump: " << inputPath
                            << ": the file ends before its last entries; they are dumped as zeros"
                            << Qt::endl;

    // A heading naming the input precedes the formatted source, and the whole text is encoded as
    // UTF-8, the encoding descriptor-compile requires.
    const QByteArray text = (QStringLiteral("# Descriptor source of %1\n").arg(inputPath) +
                             formatDescriptorSource(*tables))
                                .toUtf8();
    if (arguments.size() == 2) {
        // Opening a QFile on stdout wraps the existing stream; a short write counts as failure.
        QFile standardOutput;
        if (!standardOutput.open(stdout, QIODevice::WriteOnly) ||
            standardOutput.write(text) != text.size())
            return fail(QStringLiteral("cannot write to standard output"));
        return 0;
    }
    // With OUTPUT given, QSaveFile replaces it only when commit succeeds.
    QSaveFile output(arguments.at(2));
    if (!output.open(QIODevice::WriteOnly))
        return fail(arguments.at(2) + QStringLiteral(": ") + output.errorString());
    output.write(text);
    if (!output.commit())
        return fail(arguments.at(2) + QStringLiteral(": ") + output.errorString());
    return 0;
}
