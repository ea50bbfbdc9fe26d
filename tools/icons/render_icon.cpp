// Renders an SVG icon into square PNG files of the given sizes:
//
//     render-icon ICON.svg OUTPUT_FOLDER SIZE...
//
// writes OUTPUT_FOLDER/<SIZE>x<SIZE>/<name of ICON>.png for each size, the
// folder layout of the hicolor icon theme below "apps".
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
    QTextStream errors(stderr);
    if (argc < 4) {
        errors << "usage: render-icon ICON.svg OUTPUT_FOLDER SIZE...\n";
        return 2;
    }
    const QString iconPath = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    QSvgRenderer renderer(iconPath);
    if (!renderer.isValid()) {
        errors << "cannot read the icon " << iconPath << "\n";
        return 1;
    }
    const QString name = QFileInfo(iconPath).completeBaseName() + QStringLiteral(".png");
    for (int index = 3; index < argc; ++index) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[index]).toInt(&isNumber);
        if (!isNumber || size <= 0) {
            errors << "not a size: " << argv[index] << "\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1x%1").arg(size);
        if (!output.mkpath(folder) || !image.save(output.filePath(folder + u'/' + name))) {
            errors << "cannot write " << output.filePath(folder + u'/' + name) << "\n";
            return 1;
        }
    }
    return 0;
}
