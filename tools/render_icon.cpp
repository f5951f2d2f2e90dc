// render-icon SVG OUT_DIR SIZE...: the program icon as OUT_DIR/SIZE.png for each size, and
// OUT_DIR/kestrion.ico (256 pixels) for Windows. A build step: no window is shown.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: render-icon SVG OUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    const auto render = [&svg](int size) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    };
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0 || !render(size).save(out + QStringLiteral("/%1.png").arg(size))) return 1;
    }
    return render(256).save(out + QStringLiteral("/kestrion.ico")) ? 0 : 1;
}
