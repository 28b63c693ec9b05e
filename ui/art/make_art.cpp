// Paints the window's banner and the program's icon. Run it after changing the artwork:
//   make-art <output folder>
// and commit the files it writes: banner.png, icon.png (32 x 32, the window's icon), the icon at
// the desktop's other sizes (icon-16.png ... icon-256.png) and icon.ico for the Windows build.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDeepSea(0x0b, 0x2a, 0x4a);
const QColor kOpenSea(0x1c, 0x5d, 0x8c);
const QColor kFoam(0xe8, 0xf1, 0xf8);
const QColor kSignal(0xf2, 0xa9, 0x00);

// The sizes of the icon theme besides the window icon's 32.
constexpr int kDesktopIconSizes[] = {16, 24, 48, 64, 128, 256};

void paintWaves(QPainter& painter, QRectF area, int count, qreal amplitude) {
    for (int i = 0; i < count; ++i) {
        QPainterPath wave;
        const qreal y = area.bottom() - 4 - i * 5;
        wave.moveTo(area.left(), y);
        for (qreal x = area.left(); x <= area.right(); x += 12) {
            wave.quadTo(x + 3, y - amplitude, x + 6, y);
            wave.quadTo(x + 9, y + amplitude, x + 12, y);
        }
        QColor foam = kFoam;
        foam.setAlphaF(0.18f - 0.05f * static_cast<float>(i));
        painter.setPen(QPen(foam, 1.2));
        painter.drawPath(wave);
    }
}

QImage banner() {
    QImage image(400, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sea(0, 0, 400, 48);
    sea.setColorAt(0, kDeepSea);
    sea.setColorAt(1, kOpenSea);
    painter.fillRect(image.rect(), sea);
    paintWaves(painter, QRectF(180, 0, 220, 48), 3, 2.5);

    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(24);
    brand.setBold(true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    painter.setFont(brand);
    painter.setPen(kFoam);
    painter.drawText(QRect(16, 0, 200, 48), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("PELORA"));

    painter.setPen(QPen(kSignal, 2));
    painter.drawLine(QPointF(155.5, 14), QPointF(155.5, 34));

    QFont product(QStringLiteral("DejaVu Sans"));
    product.setPixelSize(15);
    painter.setFont(product);
    painter.setPen(kFoam);
    painter.drawText(QRect(168, 0, 230, 48), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("MMSI Setup Tool"));
    return image;
}

// The icon is drawn on a 32 x 32 grid and scaled to @p size pixels.
QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    QLinearGradient sea(0, 0, 32, 32);
    sea.setColorAt(0, kOpenSea);
    sea.setColorAt(1, kDeepSea);
    painter.setBrush(sea);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // A mast that sends: the radio's identity on the air.
    painter.setPen(QPen(kFoam, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 25), QPointF(16, 12));
    painter.setPen(QPen(kSignal, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 2; ++ring) {
        const qreal r = 4.5 * ring;
        painter.drawArc(QRectF(16 - r, 11 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
    painter.setPen(QPen(kFoam, 1.6));
    painter.drawLine(QPointF(8, 26), QPointF(24, 26));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    auto save = [&out](const QImage& image, const QString& name) {
        return image.save(out.filePath(name));
    };
    bool saved = save(banner(), QStringLiteral("banner.png")) &&
                 save(icon(32), QStringLiteral("icon.png")) &&
                 // Windows takes one 32 x 32 image of 32 bits per pixel.
                 save(icon(32), QStringLiteral("icon.ico"));
    for (const int size : kDesktopIconSizes) {
        saved = saved && save(icon(size), QStringLiteral("icon-%1.png").arg(size));
    }
    return saved ? 0 : 1;
}
