/*
 * Turns JSON key lists into float curves and samples them. Keys are checked, sorted by the
 * constructor and given tangents if they came without, then evaluate finds the two keys around a
 * time and blends them. Its binary search relies on that sort. Writing always gives four numbers
 * per key, so a curve reads back with its tangents taken as given.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keys at the same time give 0 instead of a division by zero.
float slope(const CurveKey& a, const CurveKey& b) {
    float dt = b.time - a.time;
    return dt > 0.f ? (b.value - a.value) / dt : 0.f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, bool tangents_given) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    if (tangents_given) return;
    // Both ends of a segment get that segment's slope, which makes the cubic a straight line
    // there. For keys (0,0), (1,2), (3,2) the slopes are 2 and 0, so the middle key gets in 2 and
    // out 0; an end key uses its one slope on both sides.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        float in = i > 0 ? slope(keys_[i - 1], keys_[i]) : 0.f;
        float out = i + 1 < keys_.size() ? slope(keys_[i], keys_[i + 1]) : 0.f;
        if (i == 0) in = out;
        if (i + 1 == keys_.size()) out = in;
        keys_[i].in_tangent = in;
        keys_[i].out_tangent = out;
    }
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, false);
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // t is strictly between the first and last times here, so next is neither begin nor end and
    // next - 1 exists.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    // dt converts tangents from per unit of time to per unit of s. From (0,0) to (2,4) with both
    // tangents 2, t = 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.out_tangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.in_tangent;
}

bool AnimationCurve::operator==(const AnimationCurve& o) const {
    return std::equal(keys_.begin(), keys_.end(), o.keys_.begin(), o.keys_.end(), [](const CurveKey& a, const CurveKey& b) {
        return a.time == b.time && a.value == b.value && a.in_tangent == b.in_tangent && a.out_tangent == b.out_tangent;
    });
}

bool FieldTraits<AnimationCurve>::from_json(const nlohmann::json& j, AnimationCurve& out, LoadContext&,
                                            std::string& err) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_array()) {
        err = "expected a list of curve keys, found " + detail::kind_name(j);
        return false;
    }
    std::vector<CurveKey> keys;
    bool all_tangents = true, no_tangents = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        bool numbers = k.is_array() && std::all_of(k.begin(), k.end(), [](const nlohmann::json& x) { return x.is_number(); });
        if (!numbers || (k.size() != 2 && k.size() != 4)) {
            err = "key " + std::to_string(i) + ": expected [time, value] or [time, value, in, out]";
            return false;
        }
        CurveKey c{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            c.in_tangent = k[2].get<float>();
            c.out_tangent = k[3].get<float>();
            no_tangents = false;
        } else {
            all_tangents = false;
        }
        keys.push_back(c);
    }
    if (!all_tangents && !no_tangents) {
        err = "give tangents for every key or for none";
        return false;
    }
    // An empty list leaves both flags true and so passes the check above.
    bool given = all_tangents && !keys.empty();
    out = AnimationCurve(std::move(keys), given);
    return true;
}

nlohmann::json FieldTraits<AnimationCurve>::to_json(const AnimationCurve& c) {
    auto a = nlohmann::json::array();
    for (const CurveKey& k : c.keys()) a.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
    return a;
}

}  // namespace engine
