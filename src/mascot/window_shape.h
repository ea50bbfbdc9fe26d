#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

// Pixels at least this opaque belong to the visible shape of the stage:
// without a compositing manager the window is cut to them, and only they
// take the user's clicks.
constexpr int opaqueAlpha = 128;

// The region of image's pixels whose alpha is at least opaqueAlpha, in
// device-independent pixels: an image with a device pixel ratio above 1 is
// sampled at the centre of each such pixel. image must be
// Format_ARGB32_Premultiplied or Format_ARGB32.
QRegion opaqueRegion(const QImage& image);
// Whether image is opaque enough at point, given in device-independent pixels.
bool isOpaqueAt(const QImage& image, const QPoint& point);

// Whether a compositing manager runs on the display (on X11: the selection
// _NET_WM_CM_S<screen> has an owner). Only then can a window be translucent;
// without one the stage cuts its window to the opaque region instead.
// Platforms that are not X11 answer false.
bool compositingManagerRunning();
