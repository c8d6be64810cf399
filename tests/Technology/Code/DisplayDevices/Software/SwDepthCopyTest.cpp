// The depth buffer's copies on the real software layer: taken, moved nearer and put back.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "tests/Technology/Code/DisplayDevices/Software/SwRig.h"

namespace {

using namespace SwRig;

// Returns the depths packed row after row, so the value at x, y is at y * width + x and a whole
// buffer can be compared with a plain list. It takes the surface to hold 16-bit depths.
std::vector<uint16_t> ReadDepth(DDraw7::ISurface& surface)
{
    DDraw7::SurfaceDesc locked;
    EXPECT_EQ(surface.Lock(nullptr, locked, DDraw7::LOCK_WAIT), DDraw7::OK);
    std::vector<uint16_t> values;
    for (uint32_t y = 0; y < locked.myHeight; ++y) {
        // The pitch counts bytes and may be wider than the row, so the step to row y is made on a
        // byte pointer before the cast to 16-bit values.
        const auto* const row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.mySurface) +
                                                                   static_cast<ptrdiff_t>(y) * locked.myPitch);
        values.insert(values.end(), row, row + locked.myWidth);
    }
    surface.Unlock(nullptr);
    return values;
}

// The counterpart of ReadDepth: values must hold width * height entries in the same packed order.
// A failed lock ends only this helper, not the test that called it.
void WriteDepth(DDraw7::ISurface& surface, const std::vector<uint16_t>& values)
{
    DDraw7::SurfaceDesc locked;
    ASSERT_EQ(surface.Lock(nullptr, locked, DDraw7::LOCK_WAIT), DDraw7::OK);
    for (uint32_t y = 0; y < locked.myHeight; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.mySurface) + static_cast<ptrdiff_t>(y) * locked.myPitch,
                    values.data() + static_cast<size_t>(y) * locked.myWidth, size_t{locked.myWidth} * 2);
    surface.Unlock(nullptr);
}

TEST(SwDepthCopyTest, TheDepthBufferIsCopiedMovedNearerAndPutBack)
{
    Parts parts(4, 2);
    ASSERT_TRUE(parts.myReady);
    // Two rows of four. 0x0001 and 0x0000 stand at the near end, where the step must stop at zero
    // instead of wrapping to 0xFFFF, and 0x8000 has to borrow through all its lower bits to become
    // 0x7FFF.
    const std::vector<uint16_t> depth = {0xFFFF, 0xFEC9, 0x0001, 0x0000, 0x8000, 0xFE9F, 0x0002, 0xFFFE};
    WriteDepth(*parts.myDepth, depth);

    const TextureHandle copy = parts.myTable.CopySurface(*parts.myDepth, nullptr);
    ASSERT_TRUE(copy);
    SwTexture* const texture = parts.myTable.FindTexture(copy);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(ReadDepth(*texture->GetSurface()), depth);

    // One step nearer; the nearest value stays where it is.
    texture->MoveDepthNearer(1);
    const std::vector<uint16_t> nearer = {0xFFFE, 0xFEC8, 0x0000, 0x0000, 0x7FFF, 0xFE9E, 0x0001, 0xFFFD};
    EXPECT_EQ(ReadDepth(*texture->GetSurface()), nearer);

    // Put back into the depth buffer through its wrapping texture, as a restore does.
    WriteDepth(*parts.myDepth, std::vector<uint16_t>(8, 0xFFFF));
    parts.myTable.CopyTexture(parts.myTable.WrapSurface(parts.myDepth), copy, 0);
    EXPECT_EQ(ReadDepth(*parts.myDepth), nearer);
}

TEST(SwDepthCopyTest, ColourCopiesAreNotMovedNearer)
{
    Parts parts(4, 2);
    ASSERT_TRUE(parts.myReady);
    const TextureHandle copy = parts.myTable.CopySurface(*parts.myBack, nullptr);
    ASSERT_TRUE(copy);
    const std::vector<uint32_t> before = parts.Frame();
    SwTexture* const texture = parts.myTable.FindTexture(copy);
    texture->MoveDepthNearer(1);
    // Putting the copy back makes Frame() show what the copy holds, so a move that had changed its
    // texels would differ from the frame taken before.
    parts.myTable.CopyTexture(parts.myTable.WrapSurface(parts.myBack), copy, 0);
    EXPECT_EQ(parts.Frame(), before);
}

} // namespace
