// Curves authored as data: straight lines, Hermite keys, the ends held.
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"

using namespace engine;

namespace {

// Curves name nothing else in the scene.
struct NoScene : LoadContext {
    GameObject* resolve(std::string_view) override { return nullptr; }
    std::shared_ptr<const Template> find_template(std::string_view, std::string&) override { return nullptr; }
};

AnimationCurve parse(const nlohmann::json& j, std::string* err = nullptr) {
    AnimationCurve c;
    NoScene ctx;
    std::string e;
    bool ok = FieldTraits<AnimationCurve>::from_json(j, c, ctx, e);
    if (err) *err = ok ? "" : e;
    return c;
}

}  // namespace

TEST(AnimationCurve, keys_without_tangents_join_by_straight_lines_and_hold_at_the_ends) {
    AnimationCurve c = parse(nlohmann::json::parse("[[0, 0], [0.5, 1], [1, 0]]"));
    struct Case {
        float t, v;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.5f}, {1, 0}, {3, 0}};
    for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.t), k.v, 0.02f) << k.t;
    EXPECT_NEAR(AnimationCurve::linear(0, 0.2f, 1, 0.6f).evaluate(0.5f), 0.4f, 1e-6f);
    EXPECT_EQ(AnimationCurve().evaluate(0.3f), 0.f);
}

TEST(AnimationCurve, given_tangents_shape_the_curve_between_keys) {
    // Flat tangents at both ends: the smooth step 3s^2 - 2s^3.
    AnimationCurve ease = parse(nlohmann::json::parse("[[0, 0, 0, 0], [1, 1, 0, 0]]"));
    EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-5f);
    // Unsorted keys are sorted; a copy through JSON gives the same curve.
    AnimationCurve c = parse(nlohmann::json::parse("[[1, 2, 1, 1], [0, 1, 1, 1]]"));
    EXPECT_NEAR(c.evaluate(0.5f), 1.5f, 1e-5f);
    EXPECT_EQ(parse(FieldTraits<AnimationCurve>::to_json(c)), c);
}

TEST(AnimationCurve, malformed_keys_are_refused) {
    for (const char* bad : {"3", "[[0]]", "[[0, 1, 2]]", "[[0, \"a\"]]", "[[0, 0], [1, 1, 0, 0]]"}) {
        std::string err;
        parse(nlohmann::json::parse(bad), &err);
        EXPECT_FALSE(err.empty()) << bad;
    }
}
