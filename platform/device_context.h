// Device contexts: a handle that stands for a painter on a bitmap, a printer
// page or a recorded picture, so that a component reached only through
// handles (the spreadsheet control's RenderToDC) can draw where its caller
// asks. The handle is valid while the object that handed it out lives; an
// unknown or stale handle finds no painter.
#pragma once

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>

class QPaintDevice;

namespace platform {

using HDC = std::uintptr_t;

// The painter behind a handle, or nullptr (zero included).
QPainter* painterOfDC(HDC dc);
// Dots per inch of the device behind a handle; 96 when there is none.
int resolutionOfDC(HDC dc);

// A painter opened on a device for the life of the object, with its handle.
class DeviceContext
{
public:
    explicit DeviceContext(QPaintDevice* device);
    // A painter that someone else opened (a print job's), only named here.
    explicit DeviceContext(QPainter& painter);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    HDC handle() const { return handle_; }
    QPainter& painter() { return *painter_; }

private:
    std::unique_ptr<QPainter> owned_;
    QPainter* painter_ = nullptr;
    HDC handle_ = 0;
};

// A bitmap with a canvas, as window libraries offer: sized first, then its
// canvas handle drawn on, then taken as an image.
class TBitmap
{
public:
    TBitmap() = default;
    void setHeight(int height);
    void setWidth(int width);
    int width() const { return width_; }
    int height() const { return height_; }
    // The canvas's handle; a bitmap of no size has a null one.
    HDC canvasHandle();
    // Ends drawing and gives the picture.
    QImage image();

private:
    void resize();

    int width_ = 0, height_ = 0;
    QImage image_;
    std::unique_ptr<DeviceContext> canvas_;
};

} // namespace platform
