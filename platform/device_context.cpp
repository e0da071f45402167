// The handle table of the device contexts. Handles are never reused while
// the program runs, so a stale one finds nothing rather than someone else's
// painter.
#include "platform/device_context.h"

#include <QPaintDevice>

#include <algorithm>
#include <map>

namespace platform {
namespace {

std::map<HDC, QPainter*>& contexts()
{
    static std::map<HDC, QPainter*> table;
    return table;
}

HDC enter(QPainter* painter)
{
    static HDC next = 0x20000;
    next += 0x10;
    contexts().emplace(next, painter);
    return next;
}

} // namespace

QPainter* painterOfDC(HDC dc)
{
    const auto it = contexts().find(dc);
    return it == contexts().end() ? nullptr : it->second;
}

int resolutionOfDC(HDC dc)
{
    QPainter* p = painterOfDC(dc);
    if (!p || !p->device())
        return 96;
    return p->device()->logicalDpiX();
}

DeviceContext::DeviceContext(QPaintDevice* device) : owned_(std::make_unique<QPainter>())
{
    painter_ = owned_.get();
    if (device)
        owned_->begin(device);
    handle_ = enter(painter_);
}

DeviceContext::DeviceContext(QPainter& painter) : painter_(&painter), handle_(enter(&painter)) {}

DeviceContext::~DeviceContext()
{
    contexts().erase(handle_);
    if (owned_ && owned_->isActive())
        owned_->end();
}

void TBitmap::resize()
{
    canvas_.reset();
    image_ = width_ > 0 && height_ > 0 ? QImage(width_, height_, QImage::Format_RGB32) : QImage();
    if (!image_.isNull())
        image_.fill(Qt::white);
}

// A bitmap beyond this many pixels a side is no window's picture.
constexpr int kMaxSide = 32767;

void TBitmap::setHeight(int height)
{
    height_ = std::clamp(height, 0, kMaxSide);
    resize();
}

void TBitmap::setWidth(int width)
{
    width_ = std::clamp(width, 0, kMaxSide);
    resize();
}

HDC TBitmap::canvasHandle()
{
    if (image_.isNull())
        return 0;
    if (!canvas_)
        canvas_ = std::make_unique<DeviceContext>(&image_);
    return canvas_->handle();
}

QImage TBitmap::image()
{
    canvas_.reset();
    return image_;
}

} // namespace platform
