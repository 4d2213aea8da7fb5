#pragma once
// A float-to-float curve through keys, authored as data: each key is
// [time, value] or [time, value, in_tangent, out_tangent]. Between two keys
// the curve is a cubic Hermite through their tangents; keys given without
// tangents get the slope of the straight line to their neighbours, so a
// two-key curve is a straight line. Outside the keys it holds the end values.
#include <vector>

#include "engine/core/field_traits.h"

namespace engine {

struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float in_tangent = 0.f;
    float out_tangent = 0.f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Sorts the keys by time; without `tangents_given` the tangents are worked out.
    explicit AnimationCurve(std::vector<CurveKey> keys, bool tangents_given = true);
    static AnimationCurve linear(float t0, float v0, float t1, float v1);

    // 0 without keys.
    float evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool operator==(const AnimationCurve& o) const;

private:
    std::vector<CurveKey> keys_;
};

template <>
struct FieldTraits<AnimationCurve> {
    static bool from_json(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const AnimationCurve& c);
};

}  // namespace engine
