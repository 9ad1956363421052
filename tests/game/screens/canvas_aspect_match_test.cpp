// The canvas match that lets the portrait layout fit phones and landscape windows alike.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/ui_canvas_aspect_match.h"
#include "tests/support/engine_test.h"

namespace {

using Oskerra::Quorrin::UI::UICanvasAspectMatch;

class CanvasAspectMatchTest : public Testing::EngineTest {
protected:
    // The screen size is static and outlives the test, so the portrait size is restored for
    // whatever runs next.
    ~CanvasAspectMatchTest() override { Engine::Screen::SetSize(1080, 1920); }
};

TEST_F(CanvasAspectMatchTest, TheCanvasIsNeverSmallerThanTheReference) {
    Engine::SceneObject* o = World().CreateObject("UI");
    o->AddComponent<Engine::RectTransform>();
    o->AddComponent<Engine::Canvas>();
    auto* scaler = o->AddComponent<Engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    o->AddComponent<UICanvasAspectMatch>();
    // Screen size, then the factor: width-bound on portrait screens, height-bound on wider ones.
    struct Case { int w, h; float factor; };
    // The expected factor is the smaller of w / 1080 and h / 1920. For 1920x1080 these are 1.78
    // and 0.5625, so the height decides; for 1080x2340 they are 1 and 1.22, so the width does.
    for (Case c : {Case{1080, 1920, 1.0f}, Case{1080, 2340, 1.0f}, Case{540, 960, 0.5f}, Case{960, 540, 540.0f / 1920},
                   Case{1920, 1080, 1080.0f / 1920}, Case{1440, 1920, 1.0f}, Case{1200, 1920, 1.0f}}) {
        Engine::Screen::SetSize(c.w, c.h);
        Frames(1);  // followed from the next frame, as when a window is resized
        EXPECT_NEAR(scaler->ScaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h;
        // Pixels divided by the factor give the canvas size in layout units. A 960x540 screen has
        // the factor 0.28125, which makes the canvas about 3413 by 1920 units. The half unit of
        // slack below absorbs float rounding.
        const float unitsW = static_cast<float>(c.w) / scaler->ScaleFactor();
        const float unitsH = static_cast<float>(c.h) / scaler->ScaleFactor();
        EXPECT_GE(unitsW, 1080 - 0.5f) << c.w << "x" << c.h;
        EXPECT_GE(unitsH, 1920 - 0.5f) << c.w << "x" << c.h;
    }
}

TEST_F(CanvasAspectMatchTest, DegenerateSizesFollowTheWidth) {
    // A zero or negative screen side has no usable aspect ratio, so the match falls back to 0,
    // which means following the width. A zero reference side, checked after the loop, does the
    // same.
    for (auto [w, h] : {std::pair{0.0f, 1920.0f}, std::pair{1080.0f, 0.0f}, std::pair{-5.0f, 10.0f}})
        EXPECT_EQ(UICanvasAspectMatch::MatchFor(w, h, 1080, 1920), 0.0f) << w << "x" << h;
    EXPECT_EQ(UICanvasAspectMatch::MatchFor(1920, 1080, 0, 1920), 0.0f);
}

TEST_F(CanvasAspectMatchTest, WithoutAScalerAnErrorIsLogged) {
    Engine::SceneObject* o = World().CreateObject("Plain");
    o->AddComponent<UICanvasAspectMatch>();
    Frames(1);
    const auto errors = Logged().Texts(Engine::LogLevel::Error);
    // Fatal on a mismatch, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No CanvasScaler"), std::string::npos) << errors[0];
}

}  // namespace
