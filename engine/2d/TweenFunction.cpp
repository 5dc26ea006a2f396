#include "engine/2d/TweenFunction.h"

#include <cmath>

namespace duroz2d {
namespace tweenfunc {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kBackOvershoot = 1.70158f;

float bounceTime(float time) {
    if (time < 1.0f / 2.75f) {
        return 7.5625f * time * time;
    }
    if (time < 2.0f / 2.75f) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (time < 2.5f / 2.75f) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

// Both halves of an in-out curve from its in curve: the first half the in
// curve squeezed, the second its mirror.
template <class In>
float inOutOf(float time, In in) {
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * in(time);
    }
    return 1.0f - 0.5f * in(2.0f - time);
}

}  // namespace

float linear(float time) { return time; }

float sineEaseIn(float time) { return -1.0f * std::cos(time * kHalfPi) + 1.0f; }
float sineEaseOut(float time) { return std::sin(time * kHalfPi); }
float sineEaseInOut(float time) { return -0.5f * (std::cos(kPi * time) - 1.0f); }

float quadraticIn(float time) { return time * time; }
float quadraticOut(float time) { return -time * (time - 2.0f); }
float quadraticInOut(float time) { return inOutOf(time, quadraticIn); }

float cubicEaseIn(float time) { return time * time * time; }
float cubicEaseOut(float time) {
    time -= 1.0f;
    return time * time * time + 1.0f;
}
float cubicEaseInOut(float time) { return inOutOf(time, cubicEaseIn); }

float quartEaseIn(float time) { return time * time * time * time; }
float quartEaseOut(float time) {
    time -= 1.0f;
    return -(time * time * time * time - 1.0f);
}
float quartEaseInOut(float time) { return inOutOf(time, quartEaseIn); }

float quintEaseIn(float time) { return time * time * time * time * time; }
float quintEaseOut(float time) {
    time -= 1.0f;
    return time * time * time * time * time + 1.0f;
}
float quintEaseInOut(float time) { return inOutOf(time, quintEaseIn); }

float expoEaseIn(float time) { return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (time - 1.0f)) - 0.001f; }
float expoEaseOut(float time) { return time == 1.0f ? 1.0f : -std::pow(2.0f, -10.0f * time) + 1.0f; }
float expoEaseInOut(float time) {
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    if (time < 0.5f) {
        return 0.5f * std::pow(2.0f, 10.0f * (time * 2.0f - 1.0f));
    }
    return 0.5f * (-std::pow(2.0f, -10.0f * (time * 2.0f - 1.0f)) + 2.0f);
}

float circEaseIn(float time) { return -1.0f * (std::sqrt(1.0f - time * time) - 1.0f); }
float circEaseOut(float time) {
    time -= 1.0f;
    return std::sqrt(1.0f - time * time);
}
float circEaseInOut(float time) { return inOutOf(time, circEaseIn); }

float elasticEaseIn(float time, float period) {
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    const float s = period / 4.0f;
    time -= 1.0f;
    return -std::pow(2.0f, 10.0f * time) * std::sin((time - s) * kPi * 2.0f / period);
}

float elasticEaseOut(float time, float period) {
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * time) * std::sin((time - s) * kPi * 2.0f / period) + 1.0f;
}

float elasticEaseInOut(float time, float period) {
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    time *= 2.0f;
    if (period == 0.0f) {
        period = 0.3f * 1.5f;
    }
    const float s = period / 4.0f;
    time -= 1.0f;
    if (time < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * time) * std::sin((time - s) * kPi * 2.0f / period);
    }
    return std::pow(2.0f, -10.0f * time) * std::sin((time - s) * kPi * 2.0f / period) * 0.5f + 1.0f;
}

float backEaseIn(float time) { return time * time * ((kBackOvershoot + 1.0f) * time - kBackOvershoot); }
float backEaseOut(float time) {
    time -= 1.0f;
    return time * time * ((kBackOvershoot + 1.0f) * time + kBackOvershoot) + 1.0f;
}
float backEaseInOut(float time) {
    const float overshoot = kBackOvershoot * 1.525f;
    time *= 2.0f;
    if (time < 1.0f) {
        return (time * time * ((overshoot + 1.0f) * time - overshoot)) / 2.0f;
    }
    time -= 2.0f;
    return (time * time * ((overshoot + 1.0f) * time + overshoot)) / 2.0f + 1.0f;
}

float bounceEaseIn(float time) { return 1.0f - bounceTime(1.0f - time); }
float bounceEaseOut(float time) { return bounceTime(time); }
float bounceEaseInOut(float time) {
    if (time < 0.5f) {
        time *= 2.0f;
        return (1.0f - bounceTime(1.0f - time)) * 0.5f;
    }
    return bounceTime(time * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float easeIn(float time, float rate) { return std::pow(time, rate); }
float easeOut(float time, float rate) { return std::pow(time, 1.0f / rate); }
float easeInOut(float time, float rate) {
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * std::pow(time, rate);
    }
    return 1.0f - 0.5f * std::pow(2.0f - time, rate);
}

float bezieratFunction(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

namespace {

// The y of the cubic Bezier (0,0) (x1,y1) (x2,y2) (1,1) at the x `time`,
// found by bisection on the curve's parameter (x rises monotonically for
// control points inside 0..1).
float customEasing(float time, const float* p, int count) {
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    if (count >= 8) {
        x1 = p[2]; y1 = p[3]; x2 = p[4]; y2 = p[5];
    } else if (count >= 4) {
        x1 = p[0]; y1 = p[1]; x2 = p[2]; y2 = p[3];
    } else {
        return time;
    }
    float lo = 0.0f, hi = 1.0f, t = time;
    for (int i = 0; i < 30; ++i) {
        t = (lo + hi) * 0.5f;
        if (bezieratFunction(0.0f, x1, x2, 1.0f, t) < time) {
            lo = t;
        } else {
            hi = t;
        }
    }
    return bezieratFunction(0.0f, y1, y2, 1.0f, t);
}

}  // namespace

float tweenTo(float time, TweenType type, const float* easingParams, int paramCount) {
    const float period = easingParams && paramCount > 0 ? easingParams[0] : 0.3f;
    switch (type) {
    case CUSTOM_EASING: return customEasing(time, easingParams, easingParams ? paramCount : 0);
    case Linear: return linear(time);
    case Sine_EaseIn: return sineEaseIn(time);
    case Sine_EaseOut: return sineEaseOut(time);
    case Sine_EaseInOut: return sineEaseInOut(time);
    case Quad_EaseIn: return quadraticIn(time);
    case Quad_EaseOut: return quadraticOut(time);
    case Quad_EaseInOut: return quadraticInOut(time);
    case Cubic_EaseIn: return cubicEaseIn(time);
    case Cubic_EaseOut: return cubicEaseOut(time);
    case Cubic_EaseInOut: return cubicEaseInOut(time);
    case Quart_EaseIn: return quartEaseIn(time);
    case Quart_EaseOut: return quartEaseOut(time);
    case Quart_EaseInOut: return quartEaseInOut(time);
    case Quint_EaseIn: return quintEaseIn(time);
    case Quint_EaseOut: return quintEaseOut(time);
    case Quint_EaseInOut: return quintEaseInOut(time);
    case Expo_EaseIn: return expoEaseIn(time);
    case Expo_EaseOut: return expoEaseOut(time);
    case Expo_EaseInOut: return expoEaseInOut(time);
    case Circ_EaseIn: return circEaseIn(time);
    case Circ_EaseOut: return circEaseOut(time);
    case Circ_EaseInOut: return circEaseInOut(time);
    case Elastic_EaseIn: return elasticEaseIn(time, period);
    case Elastic_EaseOut: return elasticEaseOut(time, period);
    case Elastic_EaseInOut: return elasticEaseInOut(time, period);
    case Back_EaseIn: return backEaseIn(time);
    case Back_EaseOut: return backEaseOut(time);
    case Back_EaseInOut: return backEaseInOut(time);
    case Bounce_EaseIn: return bounceEaseIn(time);
    case Bounce_EaseOut: return bounceEaseOut(time);
    case Bounce_EaseInOut: return bounceEaseInOut(time);
    default: return linear(time);
    }
}

}  // namespace tweenfunc
}  // namespace duroz2d
