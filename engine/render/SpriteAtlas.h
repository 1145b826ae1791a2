#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

// One pixel as stored in atlas pages: bytes R, G, B, A in memory order.
inline uint32_t PackPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t bytes[4] = {r, g, b, a};
    uint32_t p;
    std::memcpy(&p, bytes, 4);
    return p;
}

// Pixel rectangle inside an atlas page (origin top-left).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One texture's worth of RGBA pixels (straight alpha, bytes R,G,B,A) on the CPU. Renderers upload
// it on first use and re-upload the rectangle that changed since.
class AtlasPage {
public:
    AtlasPage(int id, int width, int height);

    int id() const { return id_; }
    // Unique across every page ever made in this process (renderers key their textures by it).
    uint64_t uid() const { return uid_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_.get(); }
    uint32_t version() const { return version_; }
    // The area changed since the last call (w == 0 when nothing changed).
    PixelRect TakeDirty() const;
    // Texture coordinates of a block of opaque white that untextured shapes draw with.
    Vec2 whiteUV() const { return whiteUV_; }

    // Reserves a w x h block (plus padding); false when the page is full.
    bool Allocate(int w, int h, PixelRect& out);
    // Copies RGBA pixels (row-major, `w*h`) into the page and repeats their edges into the
    // padding so that filtering never samples a neighbour.
    void Write(const PixelRect& r, const uint32_t* rgba);
    // Lets `paint` write the pixels of `r` where they go (row y at its first argument plus y
    // times its second, in pixels), then repeats their edges into the padding as Write does.
    void PaintInPlace(const PixelRect& r, const std::function<void(uint32_t*, size_t)>& paint);

    static constexpr int kPadding = 2;

private:
    void MarkDirty(const PixelRect& r);
    int id_;
    int width_, height_;
    struct FreePixels {
        void operator()(uint32_t* p) const;
    };
    // From calloc: a 16 MB page comes zeroed from the system and costs memory only where it is
    // written, instead of being cleared by hand at start-up.
    std::unique_ptr<uint32_t[], FreePixels> pixels_;
    uint32_t version_ = 1;
    mutable PixelRect dirty_;
    uint64_t uid_;
    // Shelf packer.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    Vec2 whiteUV_;
};

class Sprite;

// A growing set of atlas pages that sprites and cached glyphs live in. Drawing many things from the
// same page is one draw call, so everything small shares the same pages.
class SpriteAtlas {
public:
    explicit SpriteAtlas(int pageSize = 2048);

    // Packs an RGBA image (w*h pixels, bytes R,G,B,A) and returns where it landed.
    struct Placement {
        std::shared_ptr<AtlasPage> page;
        PixelRect rect;
    };
    Placement Add(int w, int h, const uint32_t* rgba);
    // Reserves the place Add would give a w x h image now, for pixels written there later (a
    // sprite painted when it is first drawn lands exactly where it would have, painted at once).
    Placement Reserve(int w, int h);

    // The sprite cached under `key`, painted by `make` the first time it is asked for.
    std::shared_ptr<const Sprite> GetOrCreate(
        const std::string& key, const std::function<std::shared_ptr<const Sprite>()>& make);
    std::shared_ptr<const Sprite> Find(const std::string& key) const;

    // Paints the oldest deferred sprite of this atlas that is still waiting (see Sprite::Deferred);
    // false when none is. Screens with nothing to do call it, so that what waits is painted
    // before it is first drawn.
    bool PaintNextWaiting();
    bool HasWaiting() const { return !waiting_.empty(); }
    void AddWaiting(std::weak_ptr<const Sprite> sprite) { waiting_.push_back(std::move(sprite)); }

    const std::vector<std::shared_ptr<AtlasPage>>& pages() const { return pages_; }
    std::shared_ptr<AtlasPage> firstPage();

    // The atlas the engine's procedural sprites and glyphs go to.
    static SpriteAtlas& Shared();

private:
    int pageSize_;
    std::vector<std::shared_ptr<AtlasPage>> pages_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> cache_;
    // Deferred sprites in the order they were made; painted or released ones are skipped.
    std::deque<std::weak_ptr<const Sprite>> waiting_;
};

}  // namespace tw
