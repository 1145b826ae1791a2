/*
 * Packs many small images into a few large pages and tracks which pixels changed, so that a
 * renderer can upload just those. SpriteAtlas picks the page, AtlasPage finds the spot, and the
 * pixels arrive through Write or PaintInPlace, which both fill the padding and mark the area
 * dirty. The atlas also caches sprites by key and queues deferred ones, which it can paint one at
 * a time. Places are handed out in sequence and not taken back, so a released sprite still
 * occupies its rectangle.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/render/Sprite.h"

namespace tw {

// The pixels come from calloc, so they must go back through free and not delete[].
void AtlasPage::FreePixels::operator()(uint32_t* p) const {
    std::free(p);
}

AtlasPage::AtlasPage(int id, int width, int height)
    : id_(id),
      width_(width),
      height_(height),
      pixels_(static_cast<uint32_t*>(
          std::calloc(static_cast<size_t>(width) * height, sizeof(uint32_t)))) {
    if (!pixels_) throw std::bad_alloc();
    // Shared by all atlases, unlike the id, which is just a page's index within its own atlas. The
    // atomic counter keeps uids distinct even if pages are made on several threads.
    static std::atomic<uint64_t> nextUid{1};
    uid_ = nextUid++;
    // A white block at the top-left corner for solid shapes.
    PixelRect white;
    Allocate(4, 4, white);
    std::vector<uint32_t> block(16, 0xFFFFFFFFu);
    Write(white, block.data());
    // The middle of the block, so filtering around this point finds only white. The block lands at
    // (2, 2), which makes the point pixel (4, 4).
    whiteUV_ = {(white.x + 2.f) / width_, (white.y + 2.f) / height_};
}

PixelRect AtlasPage::TakeDirty() const {
    PixelRect d = dirty_;
    // Asking clears the area, so only the first caller after a change gets it. The version stays
    // as it is.
    dirty_ = {};
    return d;
}

void AtlasPage::MarkDirty(const PixelRect& r) {
    ++version_;
    if (dirty_.w == 0) {
        dirty_ = r;
        return;
    }
    // Grows the area to one box around both, which may include unchanged pixels: {0, 0, 8, 8} and
    // {8, 0, 36, 36} become {0, 0, 44, 36}.
    int x0 = std::min(dirty_.x, r.x), y0 = std::min(dirty_.y, r.y);
    int x1 = std::max(dirty_.x + dirty_.w, r.x + r.w),
        y1 = std::max(dirty_.y + dirty_.h, r.y + r.h);
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
}

bool AtlasPage::Allocate(int w, int h, PixelRect& out) {
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pw > width_ || ph > height_) return false;
    // Images fill a shelf from left to right, and a new shelf starts below the tallest one so far.
    // After the 8x8 taken by the white block, a 32x32 image takes 36x36 at x 8 and gets {10, 2,
    // 32, 32}.
    if (shelfX_ + pw > width_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + ph > height_) return false;
    out = {shelfX_ + kPadding, shelfY_ + kPadding, w, h};
    shelfX_ += pw;
    shelfH_ = std::max(shelfH_, ph);
    return true;
}

void AtlasPage::Write(const PixelRect& r, const uint32_t* rgba) {
    // Source pixels plus their edges repeated into the padding, a row at a time.
    const int x0 = std::max(0, r.x), x1 = std::min(width_, r.x + r.w);
    for (int y = -kPadding; y < r.h + kPadding; ++y) {
        // Rows above and below the image reuse its first and last row, which fills the padding
        // corners too.
        int sy = std::clamp(y, 0, r.h - 1);
        int dy = r.y + y;
        if (dy < 0 || dy >= height_) continue;
        const uint32_t* src = rgba + static_cast<size_t>(sy) * r.w;
        uint32_t* row = pixels_.get() + static_cast<size_t>(dy) * width_;
        for (int x = -kPadding; x < 0; ++x)
            if (const int dx = r.x + x; dx >= 0 && dx < width_) row[dx] = src[0];
        // Clipped to the page, with the source start moved by the same amount so that columns
        // still line up.
        if (x1 > x0)
            std::memcpy(row + x0, src + (x0 - r.x),
                        static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        for (int x = r.w; x < r.w + kPadding; ++x)
            if (const int dx = r.x + x; dx >= 0 && dx < width_) row[dx] = src[r.w - 1];
    }
    MarkDirty({std::max(0, r.x - kPadding), std::max(0, r.y - kPadding),
               std::min(width_, r.x + r.w + kPadding) - std::max(0, r.x - kPadding),
               std::min(height_, r.y + r.h + kPadding) - std::max(0, r.y - kPadding)});
}

void AtlasPage::PaintInPlace(const PixelRect& r,
                             const std::function<void(uint32_t*, size_t)>& paint) {
    // The direct path below writes the padding without clipping, so it needs the whole padded
    // rectangle to lie on the page.
    if (r.w <= 0 || r.h <= 0 || r.x < kPadding || r.y < kPadding || r.x + r.w + kPadding > width_ ||
        r.y + r.h + kPadding > height_) {
        // Not a place this page handed out: painted aside and copied in.
        std::vector<uint32_t> pixels(static_cast<size_t>(std::max(r.w, 1)) * std::max(r.h, 1), 0);
        paint(pixels.data(), static_cast<size_t>(std::max(r.w, 1)));
        Write(r, pixels.data());
        return;
    }
    uint32_t* first = pixels_.get() + static_cast<size_t>(r.y) * width_ + r.x;
    // The painter works on the page's own memory, with the page width as stride. It must stay
    // within r.w by r.h, as writes beyond that land in padding or in other images.
    paint(first, static_cast<size_t>(width_));
    // The padding, as Write makes it: each row's end pixels to its sides, then the first and last
    // rows (with their sides) above and below.
    for (int y = 0; y < r.h; ++y) {
        uint32_t* row = first + static_cast<size_t>(y) * width_;
        for (int k = 1; k <= kPadding; ++k) {
            row[-k] = row[0];
            row[r.w - 1 + k] = row[r.w - 1];
        }
    }
    // Whole padded rows are copied, so the side padding has to be filled first; otherwise the
    // corners would miss the edge colour.
    const size_t padded = static_cast<size_t>(r.w + 2 * kPadding) * sizeof(uint32_t);
    for (int k = 1; k <= kPadding; ++k) {
        std::memcpy(first - kPadding - static_cast<std::ptrdiff_t>(k) * width_, first - kPadding,
                    padded);
        std::memcpy(first - kPadding + static_cast<std::ptrdiff_t>(r.h - 1 + k) * width_,
                    first - kPadding + static_cast<std::ptrdiff_t>(r.h - 1) * width_, padded);
    }
    MarkDirty({r.x - kPadding, r.y - kPadding, r.w + 2 * kPadding, r.h + 2 * kPadding});
}

SpriteAtlas::SpriteAtlas(int pageSize) : pageSize_(pageSize) {}

std::shared_ptr<AtlasPage> SpriteAtlas::firstPage() {
    if (pages_.empty()) pages_.push_back(std::make_shared<AtlasPage>(0, pageSize_, pageSize_));
    return pages_.front();
}

SpriteAtlas::Placement SpriteAtlas::Add(int w, int h, const uint32_t* rgba) {
    Placement placed = Reserve(w, h);
    // The rectangle sets how much is read. Reserve raises sizes below 1 to 1, so rgba must hold at
    // least one pixel.
    placed.page->Write(placed.rect, rgba);
    return placed;
}

SpriteAtlas::Placement SpriteAtlas::Reserve(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    PixelRect r;
    // Only the newest page takes new images: older pages are full for most sizes anyway, and
    // this keeps things made together on the same page.
    if (pages_.empty() || !pages_.back()->Allocate(w, h, r)) {
        int size = pageSize_;
        while (size < w + 2 * AtlasPage::kPadding || size < h + 2 * AtlasPage::kPadding)
            size *= 2;
        // The id is the page's index. The new page becomes the newest, so following images go
        // there even if an older page has room.
        pages_.push_back(std::make_shared<AtlasPage>(static_cast<int>(pages_.size()), size, size));
        pages_.back()->Allocate(w, h, r);
    }
    return {pages_.back(), r};
}

std::shared_ptr<const Sprite> SpriteAtlas::GetOrCreate(
    const std::string& key, const std::function<std::shared_ptr<const Sprite>()>& make) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    auto s = make();
    // Looked up afresh because make may add sprites itself, which can invalidate the iterator
    // found earlier. A null result is cached too, and make isn't tried again for that key.
    cache_[key] = s;
    return s;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

bool SpriteAtlas::PaintNextWaiting() {
    while (!waiting_.empty()) {
        std::shared_ptr<const Sprite> sprite = waiting_.front().lock();
        // Removed before painting, so each entry is handled once even if its painter queues more
        // sprites. The locked pointer keeps this one alive meanwhile.
        waiting_.pop_front();
        if (!sprite || sprite->painted()) continue;
        sprite->page();  // paints it
        // Stops after one sprite so that callers can spread the work. Entries already painted or
        // released don't count, so HasWaiting can be true and this still return false.
        return true;
    }
    return false;
}

SpriteAtlas& SpriteAtlas::Shared() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static SpriteAtlas atlas;
    return atlas;
}

}  // namespace tw
