#pragma once
#include "engine/render/Renderer.h"

namespace tw {

// Counts draw calls and triangles and keeps no pixels: the cheapest backend for tests.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Vec2 size = {1280, 720}) : size_(size) {}
    Vec2 outputSize() const override { return size_; }
    void SetOutputSize(Vec2 size) { size_ = size; }
    bool SavePng(const std::string&) override { return false; }
    std::optional<Color> ReadPixel(int, int) override { return std::nullopt; }

protected:
    void Clear(Color) override {}
    void Submit(const AtlasPage*, const std::vector<DrawVertex>&,
                const std::vector<int>&) override {}
    void Present() override {}

private:
    Vec2 size_;
};

}  // namespace tw
