// The pixels of a dialog's own area and of its picture controls: cleared to the face colour,
// painted from an image, filled, asked to be painted again, and read by the host.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>
#include <cstring>

using namespace dlg_detail;

namespace dlg_detail {

// Keeps the pixel buffers of dialogs and picture controls, four bytes a pixel in the order blue,
// green, red, 255. PaintTarget turns a dialog and an id into a buffer with its size and index; the
// two painting calls clip to that size, write the pixels and tell the presenter through
// imageChanged. Invalidating goes another way: it queues a Paint message for the dialog's
// procedure. The host gets copies, either of one stored buffer or of the whole dialog drawn by
// DlgRender.
void ClearImage(std::vector<uint8_t>& image, int32_t w, int32_t h, uint32_t rgb) {
  image.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4);
  if (image.empty()) return;
  const uint8_t pixel[4] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb >> 16), 255};
  // The first pixel seeds the fill. Three pixels make 12 bytes: 4 are copied, then min(8, 4) = 4,
  // so source and target do not overlap.
  std::memcpy(image.data(), pixel, 4);
  // The filled part doubled: a few block copies instead of a store for every byte.
  for (size_t done = 4; done < image.size(); done *= 2)
    std::memcpy(image.data() + done, image.data(), std::min(done, image.size() - done));
}

// Drops whatever was painted before. The clearing comes first because the frame is drawn into the
// same pixels.
void ResetPicture(DlgControl& c) {
  c.imageWidth = std::clamp(c.rect.right - c.rect.left, 0, kDlgPictureMaxSide);
  c.imageHeight = std::clamp(c.rect.bottom - c.rect.top, 0, kDlgPictureMaxSide);
  ClearImage(c.image, c.imageWidth, c.imageHeight, kPlatFaceColour);
  DlgRenderPictureFrame(c);
}

}  // namespace dlg_detail

namespace {

// The pixels painting goes to: the dialog's area (index -1) or a picture control's.
bool PaintTarget(DlgSlot* s, int32_t id, std::vector<uint8_t>** image, int32_t* w, int32_t* h,
                 int32_t* index) {
  if (!s) return false;
  if (id == 0) {
    *image = &s->image;
    *w = s->clientWidth;
    *h = s->clientHeight;
    *index = -1;
    return true;
  }
  DlgControl* c = DlgModelControl(s, id);
  // On failure the outputs stay unset, so callers must return before using them.
  if (!c || c->kind != PlatCtl::Picture) return false;
  *image = &c->image;
  *w = c->imageWidth;
  *h = c->imageHeight;
  *index = ControlIndex(*s, c);
  return true;
}

}  // namespace

// A hidden dialog gets no message, and one with a paint still waiting gets no second.
void PlatDialogInvalidate(PlatDialog dialog) {
  if (DlgSlot* s = DlgModelSlot(dialog)) QueuePaint(*s);
}

void PlatDialogUpdate(PlatDialog dialog) {
  if (DlgModelSlot(dialog)) Present(&DlgPresenter::update, dialog);
}

void PlatDialogPaintImage(PlatDialog dialog, int32_t id, const PlatImage& image, int32_t srcX,
                          int32_t srcY, int32_t srcW, int32_t srcH, int32_t dstX, int32_t dstY,
                          int32_t dstW, int32_t dstH) {
  DlgSlot* s = DlgModelSlot(dialog);
  std::vector<uint8_t>* target;
  int32_t w, h, index;
  if (!PaintTarget(s, id, &target, &w, &h, &index)) return;
  if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || !image.pixels || image.width < 0 ||
      image.height < 0 || image.stride < image.width * 4)
    return;
  // Clipping moves the loop bounds but not dstX and dstY, so a picture partly outside keeps its
  // scale and place.
  int32_t x0 = std::max(dstX, 0), y0 = std::max(dstY, 0);
  // Summed in 64 bits, as dstX + dstW can pass the 32-bit range.
  int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{dstX} + dstW, w));
  int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{dstY} + dstH, h));
  for (int32_t y = y0; y < y1; ++y) {
    // Nearest-pixel scaling by whole division: srcH 2 onto dstH 4 reads source rows 0, 0, 1, 1.
    int64_t sy = int64_t{srcY} + (int64_t{y - dstY} * srcH) / dstH;
    uint8_t* row = target->data() + (static_cast<size_t>(y) * w) * 4;
    for (int32_t x = x0; x < x1; ++x) {
      int64_t sx = int64_t{srcX} + (int64_t{x - dstX} * srcW) / dstW;
      uint8_t* d = row + static_cast<size_t>(x) * 4;
      // Parts of the source rectangle beyond the image come out black.
      if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
        d[0] = d[1] = d[2] = 0;
      } else {
        const uint8_t* p = image.pixels + sy * image.stride + sx * 4;
        d[0] = p[0];
        d[1] = p[1];
        d[2] = p[2];
      }
      d[3] = 255;
    }
  }
  Present(&DlgPresenter::imageChanged, dialog, index);
}

void PlatDialogFillRect(PlatDialog dialog, int32_t id, const PlatRect& rect, uint32_t rgb) {
  DlgSlot* s = DlgModelSlot(dialog);
  std::vector<uint8_t>* target;
  int32_t w, h, index;
  if (!PaintTarget(s, id, &target, &w, &h, &index)) return;
  int32_t x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
  int32_t x1 = std::min(rect.right, w), y1 = std::min(rect.bottom, h);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      uint8_t* d = target->data() + (static_cast<size_t>(y) * w + x) * 4;
      d[0] = static_cast<uint8_t>(rgb);
      d[1] = static_cast<uint8_t>(rgb >> 8);
      d[2] = static_cast<uint8_t>(rgb >> 16);
      d[3] = 255;
    }
  // A rectangle clipped to nothing changes no pixel, so the presenter is not called.
  if (x0 < x1 && y0 < y1) Present(&DlgPresenter::imageChanged, dialog, index);
}

bool PlatHostDialogRender(PlatDialog dialog, std::vector<uint8_t>* bgra, int32_t* width,
                          int32_t* height) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return false;
  DlgRender(*s, bgra, width, height);
  return true;
}

bool PlatHostControlImage(PlatDialog dialog, int32_t id, std::vector<uint8_t>* bgra, int32_t* width,
                          int32_t* height) {
  DlgSlot* s = DlgModelSlot(dialog);
  // Id 0 gives the dialog's own area without the controls over it, unlike PlatHostDialogRender.
  if (s && id == 0) {
    *bgra = s->image;
    *width = s->clientWidth;
    *height = s->clientHeight;
    return true;
  }
  DlgControl* c = DlgModelControl(s, id);
  if (!c || c->kind != PlatCtl::Picture) return false;
  *bgra = c->image;
  *width = c->imageWidth;
  *height = c->imageHeight;
  return true;
}
