// Runs a fuzz target over files, as libFuzzer does with its corpus but
// without it: every file named, and every file in each folder named, once.
// A report of a sanitizer or a crash ends the run with an error; so does a
// folder or file that is missing.
#include "fuzz_input.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

bool replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray input = file.readAll();
    std::fprintf(stderr, "replaying %s (%lld bytes)\n", qPrintable(path),
                 static_cast<long long>(input.size()));
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                           static_cast<size_t>(input.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    bool complete = true;
    for (int index = 1; index < argc; ++index) {
        const QString path = QString::fromLocal8Bit(argv[index]);
        if (QFileInfo(path).isDir()) {
            const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
            for (const QString& name : names) {
                complete = replay(QDir(path).filePath(name)) && complete;
                ++replayed;
            }
        } else {
            complete = replay(path) && complete;
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return complete ? 0 : 1;
}
