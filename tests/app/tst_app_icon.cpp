/*
 * Checks the application and menu icons. Each icon is drawn at the square size asked for, with a
 * fair share of visible pixels, and the same request repeats the same picture. The application
 * icon lists a fixed set of sizes, a disabled menu icon is grey, and an unknown menu name gives a
 * null icon.
 */
#include "app/app_icon.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// Pixels that are drawn (not transparent) in a picture.
int drawnPixels(const QImage& image) {
    // Counts every pixel whose alpha is above zero, however faint.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return drawn;
}

} // namespace

// The icons are drawn from the compiled-in drawings at the size asked for.
class AppIconTest : public QObject {
    Q_OBJECT
private slots:
    void drawnAtTheSizeAskedFor_data();
    void drawnAtTheSizeAskedFor();
    void windowsAreOfferedTheListedSizes();
    void disabledMenuItemIsGreyed();
    void unknownMenuIconIsEmpty();
};

void AppIconTest::drawnAtTheSizeAskedFor_data() {
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<int>("side");
    QTest::newRow("tray") << applicationIcon() << 22;
    QTest::newRow("about box") << applicationIcon() << 96;
    // 20 is outside the listed sizes; the picture must still come out at exactly 20 by 20.
    QTest::newRow("size not listed") << applicationIcon() << 20;
    QTest::newRow("menu item") << menuIcon(QStringLiteral("exit")) << 16;
    // 32 stands in for a 16-pixel menu item on a screen scaled by two.
    QTest::newRow("menu item on a scaled screen") << menuIcon(QStringLiteral("exit")) << 32;
}

void AppIconTest::drawnAtTheSizeAskedFor() {
    QFETCH(QIcon, icon);
    QFETCH(int, side);
    QVERIFY(!icon.isNull());
    const QImage picture = icon.pixmap(QSize(side, side)).toImage();
    QCOMPARE(picture.size(), QSize(side, side));
    // More than one eighth of the area must be drawn: at side 22 that is more than 60 of 484
    // pixels, so a blank or nearly blank picture fails.
    QVERIFY(drawnPixels(picture) > side * side / 8);
    // The same size again is the same picture.
    QCOMPARE(icon.pixmap(QSize(side, side)).toImage(), picture);
}

void AppIconTest::windowsAreOfferedTheListedSizes() {
    const QList<QSize> sizes = applicationIcon().availableSizes();
    // The list must match in both content and order.
    QCOMPARE(sizes, (QList<QSize>{
                        {16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
}

void AppIconTest::disabledMenuItemIsGreyed() {
    const QIcon icon = menuIcon(QStringLiteral("options"));
    const QImage normal = icon.pixmap(QSize(16, 16)).toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), normal.size());
    // The disabled picture must differ from the normal one, so a plain copy fails.
    QVERIFY(disabled != normal);
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            // Fully transparent pixels are skipped; every other pixel must have equal red, green
            // and blue.
            QVERIFY(qAlpha(pixel) == 0 ||
                    (qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)));
        }
    }
}

void AppIconTest::unknownMenuIconIsEmpty() {
    const QIcon icon = menuIcon(QStringLiteral("no-such-item"));
    // An unknown name must give no picture at all, not an empty placeholder.
    QVERIFY(icon.isNull());
    QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
}

QTEST_MAIN(AppIconTest)
#include "tst_app_icon.moc"
