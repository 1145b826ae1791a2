// Font.h names none of the font library's types: SDL2_ttf 2.20 calls its font `struct _TTF_Font`,
// 2.24 calls it `struct TTF_Font`, and a header that forward-declared either name broke the
// build against the other. This file declares the font type the way 2.24 does before including
// Font.h, so the old forward declaration fails to compile here on any SDL2_ttf.
typedef struct TTF_Font TTF_Font;

#include "engine/render/Font.h"

#include <gtest/gtest.h>

TEST(FontHeader, BuildsBesideEitherLibraryNamingAndStillRendersGlyphs) {
    tw::Font& font = tw::Font::Regular();
    ASSERT_TRUE(font.valid());
    const tw::Glyph& a = font.GetGlyph(U'A', 24);
    EXPECT_GT(a.advance, 0);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(font.Metrics(24).lineSkip, 0);
}
