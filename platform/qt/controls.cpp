#include "platform/qt/controls.h"
#include "platform/qt/form.h"
#include "platform/qt/icon_pixels.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QRegion>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace platform::qt {

QIcon appIcon() {
    QIcon icon;
    for (const IconPixels& image : iconPixels())
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.argb), image.width, image.height,
                                                 static_cast<qsizetype>(image.width) * 4,
                                                 QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

// Grey to the screen's format, here and on this thread: Qt's own conversion
// at paint time spreads an image this small over a pool of threads, and
// waking them at every tick of the rolling draw costs more than the work.
// Names differ in size, so the pixels go to one buffer that only grows,
// not to a new image at every paint.
const QImage& ClickLabel::expandGrey(const QImage& grey) {
    const int width = grey.width();
    const int height = grey.height();
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (frameBuffer_.size() < pixels) frameBuffer_.resize(pixels);
    for (int y = 0; y < height; ++y) {
        const uchar* __restrict in = grey.constScanLine(y);
        QRgb* __restrict line = frameBuffer_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) line[x] = 0xff000000u | in[x] * 0x010101u;
    }
    frame_ = QImage(reinterpret_cast<const uchar*>(frameBuffer_.data()), width, height,
                    static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
    frame_.setDevicePixelRatio(grey.devicePixelRatio());
    return frame_;
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted below
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) secondOfDoubleClick_ = true;
    QLabel::mouseDoubleClickEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (std::exchange(secondOfDoubleClick_, false)) return;
    if (!rect().contains(event->position().toPoint())) return;
    if (auto handler = clicked) handler();  // a copy: the handler may unload the window
}

namespace {

// Lays each glyph's coverage over the paper at its pen position rounded to
// whole pixels, the way Qt places the glyphs it caches. Qt fills glyphs over
// 64 pixels from their outlines as paths, most of a millisecond for a name
// this size; the font engine's own rasteriser gives the same coverage in a
// tenth of that. Returns the part of the image inked, or nothing, with the
// image untouched, where an engine hands back coverage maps that are not the
// size of their glyph's box and so cannot be placed by it.
template <typename Pixel, typename Blend>
std::optional<QRect> blendGlyphs(QImage& image, const QList<QGlyphRun>& runs, QPointF origin, qreal ratio,
                                 Blend blend) {
    struct Placed {
        QImage coverage;
        QPoint at;
    };
    std::vector<Placed> glyphs;
    for (const QGlyphRun& run : runs) {
        QRawFont font = run.rawFont();
        if (ratio != 1) font.setPixelSize(font.pixelSize() * ratio);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QImage coverage = font.alphaMapForGlyph(indexes[i], QRawFont::PixelAntialiasing);
            const QRectF box = font.boundingRect(indexes[i]);
            if (coverage.isNull()) continue;  // a space
            if (coverage.format() != QImage::Format_Alpha8 || coverage.size() != box.size().toSize())
                return std::nullopt;
            const QPointF pen = (origin + positions[i]) * ratio;
            glyphs.push_back({std::move(coverage), QPoint(qRound(pen.x() + box.x()), qRound(pen.y() + box.y()))});
        }
    }
    QRect inked;
    for (const Placed& glyph : glyphs) {
        const QRect area = QRect(glyph.at, glyph.coverage.size()).intersected(image.rect());
        inked |= area;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const uchar* __restrict in = glyph.coverage.constScanLine(y - glyph.at.y()) - glyph.at.x();
            Pixel* __restrict line = reinterpret_cast<Pixel*>(image.scanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                if (in[x]) line[x] = blend(line[x], in[x]);
        }
    }
    return inked;
}

// Ink a over b with coverage c of 255, per 8-bit channel, rounded.
constexpr int over(int a, int b, int c) { return (a * c + b * (255 - c) + 127) / 255; }
static_assert(over(0, 255, 255) == 0 && over(0, 255, 0) == 255 && over(255, 0, 128) == 128);

}  // namespace

const ClickLabel::Rendered& ClickLabel::rendered(const QString& text) {
    const qreal ratio = devicePixelRatioF();
    auto it = rendered_.find(text);
    if (it != rendered_.end() && it->second.ratio == ratio) return it->second;
    if (rendered_.size() >= 64) rendered_.clear();  // the roster and a few captions fit with room to spare
    const QColor ink = palette().color(foregroundRole());
    const QColor paper = palette().color(backgroundRole());
    // Black on white needs one byte a pixel, not four.
    const bool grey = ink.red() == ink.green() && ink.green() == ink.blue() && paper.red() == paper.green() &&
                      paper.green() == paper.blue();
    QTextLayout layout(text, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    Rendered out;
    out.ratio = ratio;
    out.size = QSizeF(line.horizontalAdvance() + 2, QFontMetricsF(font()).height());
    const QPointF origin(1, 0);

    QImage image((out.size * ratio).toSize(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    std::optional<QRect> inked;
    if (grey) {
        image.fill(static_cast<uint>(paper.red()));
        const int inkGrey = ink.red();
        inked = blendGlyphs<uchar>(image, runs, origin, ratio,
                                   [inkGrey](uchar under, int c) { return static_cast<uchar>(over(inkGrey, under, c)); });
    } else {
        image.fill(paper);
        const QRgb inkRgb = ink.rgb();
        inked = blendGlyphs<QRgb>(image, runs, origin, ratio, [inkRgb](QRgb under, int c) {
            return qRgb(over(qRed(inkRgb), qRed(under), c), over(qGreen(inkRgb), qGreen(under), c),
                        over(qBlue(inkRgb), qBlue(under), c));
        });
    }
    if (inked) {
        // Only the inked part is kept and copied at each paint; the paper
        // around it is filled.
        out.ink = image.copy(*inked);
        out.ink.setDevicePixelRatio(ratio);
        out.inkAt = QPointF(inked->topLeft()) / ratio;
    } else {
        QImage rgb((out.size * ratio).toSize(), QImage::Format_RGB32);
        rgb.setDevicePixelRatio(ratio);
        rgb.fill(paper);
        {
            QPainter painter(&rgb);
            painter.setFont(font());
            painter.setPen(ink);
            painter.drawText(QRectF(origin, out.size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
        out.ink = std::move(rgb);
    }
    return rendered_.insert_or_assign(text, std::move(out)).first->second;
}

// Glyphs of up to 64 pixels Qt draws from its own cache of coverage maps,
// quickly and blended its own way; only larger ones, which it fills from
// their outlines at every paint, are worth a cache here. A decoration, such
// as the link's underline, is Qt's to draw.
bool ClickLabel::cached() const {
    const QFont& f = font();
    return QFontInfo(f).pixelSize() * devicePixelRatioF() > 64 && !f.underline() && !f.overline() && !f.strikeOut();
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    const QColor paper = palette().color(backgroundRole());
    const QString current = text();
    if (current.isEmpty() || !cached()) {
        QPainter(this).fillRect(rect(), paper);
        if (!current.isEmpty()) QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const Rendered& text = rendered(current);
    const QImage* image = &text.ink;
    if (image->format() == QImage::Format_Grayscale8) image = &expandGrey(*image);
    const qreal ratio = devicePixelRatioF();
    const QRectF area = contentsRect();
    // The text's box keeps a pixel of margin left of the text.
    const qreal x = (alignment() & Qt::AlignHCenter) ? area.left() + (area.width() - text.size.width()) / 2
                                                     : area.left() - 1;
    const qreal y = area.top() + (area.height() - text.size.height()) / 2;
    const QPointF at = QPointF(std::round(x * ratio) / ratio, std::round(y * ratio) / ratio) + text.inkAt;
    // Paper around the ink, then the ink's own image over the rest.
    const QSizeF size = image->deviceIndependentSize();
    const QRect inside(QPoint(static_cast<int>(std::ceil(at.x())), static_cast<int>(std::ceil(at.y()))),
                       QPoint(static_cast<int>(std::floor(at.x() + size.width())) - 1,
                              static_cast<int>(std::floor(at.y() + size.height())) - 1));
    for (const QRect& strip : QRegion(rect()).subtracted(QRegion(inside))) painter.fillRect(strip, paper);
    if (!image->isNull()) painter.drawImage(at, *image);
}

void ClickLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) rendered_.clear();
    QLabel::changeEvent(event);
}

void QtLabel::setText(std::string_view text) {
    w_->setText(toQt(text));
    form_->textChanged();
}

// The list holds at most as many entries as a 16-bit count can number.
void QtListBox::append(std::string_view text) {
    if (w_->count() >= std::numeric_limits<std::int16_t>::max()) return;
    w_->addItem(toQt(text));
}

// After a removal nothing is selected, so a second press of "删除选中" does
// not take away an entry the user never chose.
void QtListBox::removeAt(std::int16_t index) {
    if (index < 0 || index >= w_->count()) return;
    delete w_->takeItem(index);
    w_->clearSelection();
    w_->setCurrentRow(-1);
}

std::int16_t QtListBox::selectedIndex() const {
    const auto selected = w_->selectionModel()->selectedRows();
    return selected.isEmpty() ? std::int16_t{-1} : static_cast<std::int16_t>(selected.first().row());
}

std::string QtListBox::itemAt(std::int16_t index) const {
    const QListWidgetItem* item = w_->item(index);
    return item ? fromQt(item->text()) : std::string();
}

void QtTimer::setEnabled(bool enabled) {
    if (enabled && !t_->isActive()) t_->start();
    if (!enabled) t_->stop();
}

}  // namespace platform::qt
