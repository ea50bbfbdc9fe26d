// descriptor-compile SOURCE OUTPUT: compiles a descriptor source (UTF-8 text,
// see README.md) into the binary descriptor file the program reads.

#include "engine/descriptor_format.h"
#include "engine/descriptor_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>

namespace {

// Prints the message with the tool's name to standard error and gives 1, the exit code of every
// failure path.
int fail(const QString& message) {
    QTextStream(stderr) << "descriptor-compile: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: descriptor-compile SOURCE OUTPUT"));
    const QString sourcePath = arguments.at(1);
    const QString outputPath = arguments.at(2);

    QFile sourceFile(sourcePath);
    if (!sourceFile.open(QIODevice::ReadOnly))
        return fail(sourcePath + QStringLiteral(": ") + sourceFile.errorString());
    // A stateful decoder lets hasError catch any invalid byte sequence instead of silently
    // replacing it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString source = utf8.decode(sourceFile.readAll());
    if (utf8.hasError())
        return fail(sourcePath + QStringLiteral(": not valid UTF-8"));

    const DescriptorSourceResult parsed = parseDescriptorSource(source);
    if (!parsed.tables) {
        // An errorLine above 0 gives a SOURCE:LINE prefix, for example input.txt:12; 0 or below
        // reports the path alone.
        const QString where =
            parsed.errorLine > 0 ? sourcePath + QLatin1Char(':') + QString::number(parsed.errorLine)
                                 : sourcePath;
        return fail(where + QStringLiteral(": ") + parsed.error);
    }

    // QSaveFile writes to a temporary file and replaces OUTPUT only on a successful commit, so a
    // failed run leaves an earlier OUTPUT intact.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return fail(outputPath + QStringLiteral(": ") + output.errorString());
    output.write(encodeDescriptor(*parsed.tables));
    if (!output.commit())
        return fail(outputPath + QStringLiteral(": ") + output.errorString());
    return 0;
}
