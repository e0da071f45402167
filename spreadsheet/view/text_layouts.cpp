// The cache of laid-out texts: one per program, on the thread that paints
// widgets, owned by the application so that it goes before the fonts do.
#include "view/text_layouts.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPointer>
#include <QThread>

#include <memory>

namespace sheet::view {

namespace {

// About four full-HD screens of cells.
constexpr qsizetype kKept = 12000;

struct Key
{
    QString text;
    QString font;
    friend bool operator==(const Key&, const Key&) = default;
};

size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font); }

class Cache : public QObject
{
public:
    explicit Cache(QObject* parent) : QObject(parent), laid(kKept) {}
    QCache<Key, TextLayouts::Laid> laid;
};

Cache* cache()
{
    static QPointer<Cache> held;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!held)
        held = new Cache(app);
    return held;
}

void layOut(const QString& text, const QFont& font, TextLayouts::Laid& out)
{
    out.text.setText(text);
    out.text.setTextFormat(Qt::PlainText);
    out.text.setPerformanceHint(QStaticText::AggressiveCaching);
    out.text.prepare(QTransform(), font);
    // The layout's own width, rounded as the font's metrics round it.
    out.width = qRound(out.text.size().width());
}

} // namespace

QString TextLayouts::fontKey(const QPainter& p, const QFont& font)
{
    const QPaintDevice* d = p.device();
    return font.key() + u'@' + QString::number(d ? d->logicalDpiX() : 0) + u'x'
           + QString::number(d ? d->logicalDpiY() : 0);
}

const TextLayouts::Laid& TextLayouts::of(const QString& text, const QFont& font, const QString& fontKey)
{
    Cache* c = cache();
    if (!c) {
        thread_local Laid alone;
        layOut(text, font, alone);
        return alone;
    }
    Key key{text, fontKey};
    if (const Laid* known = c->laid.object(key))
        return *known;
    auto laid = std::make_unique<Laid>();
    layOut(text, font, *laid);
    const Laid* kept = laid.get();
    c->laid.insert(key, laid.release());
    return *kept;
}

} // namespace sheet::view
