/*
 * Exercises pixel storage on the CPU side: single pixels, blocks, copies from the active render
 * texture, and the pool of temporary render textures. Refused operations return false, null or an
 * empty block and log an error. Reads stay defined even on textures without pixels, where they
 * give the clear colour.
 */
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/runtime/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

class TextureTest : public EngineTest {};

TEST_F(TextureTest, PixelsReadBackClampedAndWritesOutsideAreIgnored) {
    Texture2D tex(4, 3, TextureFormat::RGBA32, false);
    EXPECT_EQ(tex.mipmapCount(), 1);
    // The chain halves down to a single pixel: 8, 4, 2, 1 makes four levels.
    EXPECT_EQ(Texture2D(8, 2).mipmapCount(), 4);
    EXPECT_EQ(tex.GetPixel(1, 1), Color::clear());
    tex.SetPixel(3, 2, Color::red());
    tex.SetPixel(4, 0, Color::blue());  // outside
    tex.SetPixel(-1, 0, Color::blue());
    EXPECT_EQ(tex.GetPixel(3, 2), Color::red());
    // Reads clamp each coordinate to the edge, so (10, 10) becomes (3, 2), whereas writes outside
    // are dropped.
    EXPECT_EQ(tex.GetPixel(10, 10), Color::red()) << "clamped to the corner";
    EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());

    Texture2D rgb(2, 2, TextureFormat::RGB24);
    rgb.SetPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.0f});
    // The format stores no alpha, so the 0 that was written reads back as 1.
    EXPECT_EQ(rgb.GetPixel(0, 0), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(TextureTest, BlocksGoRowByRowFromTheBottomLeftAndBadBlocksAreRefused) {
    Texture2D tex(3, 2);
    std::vector<Color> colors;
    // Going through 8-bit colours makes each value exactly representable, so the read-back can be
    // compared for equality.
    for (int i = 0; i < 6; ++i) colors.push_back(Color32(static_cast<uint8_t>(i * 40), 0, 0, 255).ToColor());
    ASSERT_TRUE(tex.SetPixels(colors));
    EXPECT_EQ(tex.GetPixel(2, 0), colors[2]);
    EXPECT_EQ(tex.GetPixel(0, 1), colors[3]);
    // Pixel (x, y) has index y * 3 + x, so this 2 by 2 block holds the indices 1, 2, 4 and 5.
    auto block = tex.GetPixels(1, 0, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0], colors[1]);
    EXPECT_EQ(block[3], colors[5]);

    // Four refusals, one error each: the block passes the right edge, starts below 0, has five
    // colours for six pixels, or is wider than the texture. None of them may change a pixel.
    EXPECT_TRUE(tex.GetPixels(2, 0, 2, 1).empty());
    EXPECT_TRUE(tex.GetPixels(-1, 0, 1, 1).empty());
    EXPECT_FALSE(tex.SetPixels(std::vector<Color>(5)));
    EXPECT_FALSE(tex.SetPixels(0, 0, 4, 1, std::vector<Color>(4)));
    EXPECT_EQ(Count(LogLevel::Error), 4);
    EXPECT_EQ(tex.GetPixel(0, 0), colors[0]);

    tex.Apply();
    EXPECT_EQ(tex.applyCount(), 1);
    // The second argument gives up the readable copy. From then on even pixel (0, 0), which was
    // opaque black, reads as clear.
    tex.Apply(false, true);
    EXPECT_FALSE(tex.isReadable());
    EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());
}

TEST_F(TextureTest, SizesBeyondTheLimitAreRefused) {
    Texture2D huge(Texture::kMaxSize + 1, 4);
    EXPECT_EQ(huge.width(), 0);
    EXPECT_EQ(huge.height(), 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "refused the size"));
    EXPECT_EQ(huge.GetPixel(0, 0), Color::clear());
    EXPECT_FALSE(RenderTexture::GetTemporary(0, 10));
    EXPECT_FALSE(RenderTexture::GetTemporary(10, -1));
    Texture2D tex(2, 2);
    // A refused resize reports false, and a valid one may follow it: 5 by 1 gives five pixels.
    EXPECT_FALSE(tex.Reinitialize(-1, 3));
    EXPECT_TRUE(tex.Reinitialize(5, 1));
    EXPECT_EQ(tex.GetPixels().size(), 5u);
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveRenderTexture) {
    Texture2D tex(4, 4);
    EXPECT_FALSE(tex.ReadPixels({0, 0, 4, 4}, 0, 0));
    EXPECT_TRUE(Logged(LogLevel::Error, "no render texture is active"));

    auto rt = RenderTexture::GetTemporary(4, 4);
    rt->Fill(Color::green());
    rt->SetPixel(3, 3, Color::red());
    RenderTexture::SetActive(rt);
    // The rectangle starts at (2, 2) in the source and lands at (0, 0), so the red pixel at (3, 3)
    // arrives at (1, 1). Pixels outside the target area stay clear.
    ASSERT_TRUE(tex.ReadPixels({2, 2, 2, 2}, 0, 0));
    EXPECT_EQ(tex.GetPixel(1, 1), Color::red());
    EXPECT_EQ(tex.GetPixel(0, 0), Color::green());
    EXPECT_EQ(tex.GetPixel(2, 2), Color::clear());

    // Drops the earlier messages so that the next check sees only the warning of this copy.
    logs.clear();
    Texture2D small(2, 2);
    // A partly outside rectangle is cut down, not refused: the copy succeeds with a warning.
    ASSERT_TRUE(small.ReadPixels({3, 3, 2, 2}, 1, 1));  // one pixel of it is inside both
    EXPECT_TRUE(Logged(LogLevel::Warning, "outside"));
    EXPECT_EQ(small.GetPixel(1, 1), Color::red());
    EXPECT_EQ(small.GetPixel(0, 0), Color::clear());
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(TextureTest, TemporaryRenderTexturesComeFromAPool) {
    auto a = RenderTexture::GetTemporary(16, 16);
    a->Fill(Color::white());
    EXPECT_EQ(RenderTexture::temporaryInUse(), 1);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
    auto again = RenderTexture::GetTemporary(16, 16);
    // The old pointer and the new one refer to the same texture, so code that has released a
    // texture must no longer write to it.
    EXPECT_EQ(again, a) << "the released texture is handed out again";
    EXPECT_EQ(again->GetPixel(0, 0), Color::clear()) << "cleared for its new user";
    auto other = RenderTexture::GetTemporary(16, 16, 24);
    EXPECT_NE(other, again);
    EXPECT_EQ(other->depth(), 24);

    // Only the first release counts. The repeated one and the texture that was never temporary
    // each give a warning, while null is ignored silently. The 24-bit texture is still out, which
    // leaves one in use.
    RenderTexture::ReleaseTemporary(again);
    RenderTexture::ReleaseTemporary(again);  // twice
    auto own = std::make_shared<RenderTexture>(8, 8);
    RenderTexture::ReleaseTemporary(own);  // never temporary
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(Count(LogLevel::Warning), 2);
    EXPECT_EQ(RenderTexture::temporaryInUse(), 1);

    // Releasing drops the pixels but keeps the object, and Create() makes it writable again.
    own->Release();
    EXPECT_FALSE(own->IsCreated());
    EXPECT_EQ(own->GetPixel(0, 0), Color::clear());
    own->Create();
    own->SetPixel(1, 1, Color::blue());
    EXPECT_EQ(own->GetPixel(1, 1), Color::blue());

    RenderTexture::SetActive(own);
    // The reset must clear the active texture and the pool's count even though one temporary was
    // never returned.
    Engine::Reset();
    EXPECT_FALSE(RenderTexture::active());
    EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
}

}  // namespace
